#pragma once

#include <functional>

namespace Common::Effects {

// Where sound effects learn whether sounds are on. The settings live in the application's
// account layer, above this library, so the shell installs the provider; until then, and when
// it finds no settings, sounds are on. Main thread only.
class SoundSettings {
public:
    // Reads the current "sounds on" value of one settings object.
    using Reader = std::function<bool()>;
    // Gives the reader of the settings in use now (called when a sound effect is created).
    static std::function<Reader()>& Provider();
    // The reader the provider gives now.
    static Reader Current();
};

}  // namespace Common::Effects

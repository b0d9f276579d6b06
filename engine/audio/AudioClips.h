#pragma once

#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

// The process's sound files by name: "won" is won.wav in the sounds folder, read on first use
// and kept. A name that cannot be read gives null and one warning per name: the sound is then
// silent and lasts no time. Main thread only.
class AudioClips {
public:
    // The folder the sound files are read from: "assets/sounds" beside the program when it
    // exists, else the build tree's generated sounds (or the folder set last).
    static std::filesystem::path Directory();
    // Uses `folder` from now on (an empty path: the default) and forgets the clips read so far.
    static void SetDirectory(const std::filesystem::path& folder);
    // The clip named `name`, or null.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
};

}  // namespace engine

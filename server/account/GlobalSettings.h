#pragma once

#include "foundation/serialization/Record.h"

#include <optional>
#include <string>

namespace Tessary::Application {

// The server's settings (the settingsRequest reply): the current application versions on the two
// stores. Other keys the server sends are ignored. Main thread.
class GlobalSettings {
public:
    std::optional<std::string> versionIos;
    std::optional<std::string> versionAndroid;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<GlobalSettings>(Property("versionIos", &GlobalSettings::versionIos),
                                       Property("versionAndroid", &GlobalSettings::versionAndroid));
    }
};

}  // namespace Tessary::Application

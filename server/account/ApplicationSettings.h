#pragma once

#include "foundation/serialization/Record.h"

namespace Tessary::Application {

// The local sound settings of this installation, stored as "Settings". Main thread.
class ApplicationSettings {
public:
    float Volume = 1.0f;
    bool IsMusicOn = true;
    // Switches the sound effects.
    bool IsSoundsOn = true;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<ApplicationSettings>(Field("Volume", &ApplicationSettings::Volume),
                                            Field("IsMusicOn", &ApplicationSettings::IsMusicOn),
                                            Field("IsSoundsOn", &ApplicationSettings::IsSoundsOn));
    }
};

}  // namespace Tessary::Application

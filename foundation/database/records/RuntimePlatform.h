#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Data::Records {

// The platforms a content row can be meant for.
enum class RuntimePlatform : int { Android = 0, IPhonePlayer = 1, LinuxPlayer = 2 };

constexpr auto EnumNames(RuntimePlatform) {
    using enum RuntimePlatform;
    return Common::Serialization::Names<RuntimePlatform>(
        {{Android, "Android"}, {IPhonePlayer, "IPhonePlayer"}, {LinuxPlayer, "LinuxPlayer"}});
}

}  // namespace Data::Records

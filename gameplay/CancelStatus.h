#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// A player's answer in a vote to cancel the game.
enum class CancelStatus : int { Yes = 0, No = 1, Unknown = 2, Holded = 3, Watching = 4 };

constexpr auto EnumNames(CancelStatus) {
    using enum CancelStatus;
    return Common::Serialization::Names<CancelStatus>(
        {{Yes, "Yes"}, {No, "No"}, {Unknown, "Unknown"}, {Holded, "Holded"}, {Watching, "Watching"}});
}

}  // namespace Tessary::Gameplay

#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// Who watches the summary of a vote to cancel the game.
enum class WatchingStatus : int { None = 0, HostWatchingDiscard = 1, PlayerWatchingDiscard = 2 };

constexpr auto EnumNames(WatchingStatus) {
    using enum WatchingStatus;
    return Common::Serialization::Names<WatchingStatus>(
        {{None, "None"}, {HostWatchingDiscard, "HostWatchingDiscard"}, {PlayerWatchingDiscard, "PlayerWatchingDiscard"}});
}

}  // namespace Tessary::Gameplay

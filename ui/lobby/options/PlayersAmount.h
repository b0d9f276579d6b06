#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::UI {

// How many players sit at a table; the value is the count.
enum class PlayersAmount { TwoPlayers = 2, ThreePlayers = 3, FourPlayers = 4 };

constexpr auto EnumNames(PlayersAmount) {
    using enum PlayersAmount;
    return Common::Serialization::Names<PlayersAmount>(
        {{TwoPlayers, "TwoPlayers"}, {ThreePlayers, "ThreePlayers"}, {FourPlayers, "FourPlayers"}});
}

}  // namespace Tessary::UI

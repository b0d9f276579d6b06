/*
 * Gives the table's seat counts their text names; each enumerator's value is the count itself, so
 * FourPlayers cast to int is 4.
 */
#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// Seats at a table.
enum class PlayersAmount : int { TwoPlayers = 2, ThreePlayers = 3, FourPlayers = 4 };

constexpr auto EnumNames(PlayersAmount) {
    using enum PlayersAmount;
    return Common::Serialization::Names<PlayersAmount>(
        {{TwoPlayers, "TwoPlayers"}, {ThreePlayers, "ThreePlayers"}, {FourPlayers, "FourPlayers"}});
}

}  // namespace Tessary::Gameplay

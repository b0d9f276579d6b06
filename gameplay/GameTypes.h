#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// The game variants; a room's gameType text carries the member name. Only DOMINO101 and
// TELEPHONE are played.
enum class GameTypes : int { DOMINO101 = 0, TELEPHONE = 1, OKEY = 2, BACKGAMMON = 3 };

constexpr auto EnumNames(GameTypes) {
    using enum GameTypes;
    return Common::Serialization::Names<GameTypes>(
        {{DOMINO101, "DOMINO101"}, {TELEPHONE, "TELEPHONE"}, {OKEY, "OKEY"}, {BACKGAMMON, "BACKGAMMON"}});
}

}  // namespace Tessary::Gameplay

#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// The games the server runs. A room's "gameType" text is a value's name, so the names below are
// the one table the lobby sends and the table reads.
enum class GameTypes { DOMINO101 = 0, TELEPHONE = 1, OKEY = 2, BACKGAMMON = 3 };

constexpr auto EnumNames(GameTypes) {
    using enum GameTypes;
    return Common::Serialization::Names<GameTypes>(
        {{DOMINO101, "DOMINO101"}, {TELEPHONE, "TELEPHONE"}, {OKEY, "OKEY"}, {BACKGAMMON, "BACKGAMMON"}});
}

}  // namespace Tessary::Gameplay

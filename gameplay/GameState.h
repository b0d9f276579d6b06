#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// The phase of the table scene: nothing yet, the waiting room, a round on the table.
enum class GameState : int { None = 0, PreGame = 1, Game = 2 };

constexpr auto EnumNames(GameState) {
    using enum GameState;
    return Common::Serialization::Names<GameState>({{None, "None"}, {PreGame, "PreGame"}, {Game, "Game"}});
}

}  // namespace Tessary::Gameplay

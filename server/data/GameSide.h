#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Gameplay {

// Where a tile lies or goes: C a hand (and the first tile of a round), T and B the ends of the
// vertical line, L and R the ends of the horizontal line, F a slot on an empty table, N no tile.
enum class GameSide : int { C = 0, T = 1, B = 2, L = 3, R = 4, F = 5, N = 6 };

constexpr auto EnumNames(GameSide) {
    using enum GameSide;
    return Common::Serialization::Names<GameSide>(
        {{C, "C"}, {T, "T"}, {B, "B"}, {L, "L"}, {R, "R"}, {F, "F"}, {N, "N"}});
}

}  // namespace Tessary::Gameplay

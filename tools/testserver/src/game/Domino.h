#pragma once

#include "server/data/GameSide.h"

#include <string>
#include <vector>

namespace testserver::game {

using Side = Tessary::Gameplay::GameSide;

// One tile as the rules see it: T and B pips in the orientation of where it lies (on the
// horizontal line B is the left pip and T the right one; on the vertical line B is the upper
// pip and T the lower one). Plain value.
struct Domino {
    int T = 0;
    int B = 0;

    bool IsDouble() const { return T == B; }
    int Pips() const { return T + B; }
    // The same tile whatever its orientation.
    bool Same(const Domino& other) const { return (T == other.T && B == other.B) || (T == other.B && B == other.T); }
    Domino Turned() const { return {B, T}; }
    std::string Text() const { return std::to_string(T) + "|" + std::to_string(B); }
};

// A tile at an end: what a player may play (an `exposed` entry) or played.
struct Move {
    Domino tile;
    Side side = Side::C;
};

// The 28 tiles of a double-six set, 0|0 to 6|6.
std::vector<Domino> FullSet();

}  // namespace testserver::game

#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/GameSide.h"

#include <string>

namespace Server::Data {

// One domino tile: T the upper pips, B the lower pips, where it lies and whose it is.
// A message record held by reference (std::shared_ptr); main thread only.
class Tile {
public:
    int ownerId = 0;
    bool isMine = false;
    int T = 0;
    int B = 0;
    Tessary::Gameplay::GameSide side = Tessary::Gameplay::GameSide::C;
    bool isTweenOnly = false;

    Tile() = default;
    // A tile with `upValue` upper and `downValue` lower pips.
    Tile(int upValue, int downValue) : T(upValue), B(downValue) {}

    // Whether the two tiles carry the same unordered pair of pips (owner, side and flags ignored).
    bool IsEquels(const Tile& tile) const { return (T == tile.T && B == tile.B) || (T == tile.B && B == tile.T); }
    // "T|B", the key of the tile-view registry.
    std::string ToString() const;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Tile>(Field("ownerId", &Tile::ownerId), Field("isMine", &Tile::isMine), Field("T", &Tile::T),
                             Field("B", &Tile::B), Field("side", &Tile::side),
                             Field("isTweenOnly", &Tile::isTweenOnly));
    }
};

// Same unordered pair of pips, as IsEquels. A tile held by std::shared_ptr is compared with
// null through the pointer (`tile == nullptr`), and with another tile as `*a == *b`.
inline bool operator==(const Tile& a, const Tile& b) { return a.IsEquels(b); }
inline bool operator!=(const Tile& a, const Tile& b) { return !(a == b); }

}  // namespace Server::Data

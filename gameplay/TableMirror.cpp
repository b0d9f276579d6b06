/*
 * Computes what the table shows from the tile lines and hands passed in, keeping no state of its
 * own. Both lines are ordered lists: the front is the left or top end and the back is the right or
 * bottom end. At the front the open pip is the tile's B, at the back its T, and the pip readers,
 * MeetsItsEnd and Lay all depend on that. For a step, MeetsItsEnd tests the fit, LineFor picks the
 * line and Lay adds the tile to it.
 */
#include "gameplay/TableMirror.h"

#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"

#include <algorithm>

namespace Tessary::Gameplay::TableMirror {
namespace {

bool Empty(const TileList& line) { return !line || line->empty(); }

const ::Server::Data::Tile* First(const TileList& line) { return Empty(line) ? nullptr : line->front().get(); }
const ::Server::Data::Tile* Last(const TileList& line) { return Empty(line) ? nullptr : line->back().get(); }

}  // namespace

// A missing player, hand or tile list counts as 0. Null entries in the list are counted, unlike in
// TilesOnTable.
int HandSize(const ::Server::Data::Player* player) {
    if (!player || !player->hand || !player->hand->tiles) return 0;
    return static_cast<int>(player->hand->tiles->size());
}

int TilesInHands(std::span<const std::shared_ptr<::Server::Data::Player>> players) {
    int sum = 0;
    for (const auto& player : players) sum += HandSize(player.get());
    return sum;
}

int TilesInHands(const PlayerList& players) {
    return players ? TilesInHands(std::span<const std::shared_ptr<::Server::Data::Player>>(*players)) : 0;
}

int TilesOnTable(const TileList& horizontal, const TileList& vertical) {
    int count = horizontal ? static_cast<int>(std::count_if(horizontal->begin(), horizontal->end(),
                                                            [](const auto& tile) { return tile != nullptr; }))
                           : 0;
    // A tile that lies in both lines, as where they cross, is counted once: four horizontal and
    // three vertical tiles sharing one make 6.
    if (vertical)
        for (const auto& tile : *vertical)
            if (tile && !Holds(horizontal, *tile)) ++count;
    return count;
}

// What is left of the set after hands, table and closed tiles. With 12 in hands, 6 laid and 2
// closed it is SET_SIZE - 20, and never below 0.
int TilesToDraw(const PlayerList& players, const TileList& horizontal, const TileList& vertical, int closedAmount) {
    return std::max(0, SET_SIZE - TilesInHands(players) - TilesOnTable(horizontal, vertical) - closedAmount);
}

// Compares tiles by value, not by pointer, so a separate copy of a tile is found as well.
bool Holds(const TileList& line, const ::Server::Data::Tile& tile) {
    return line && std::any_of(line->begin(), line->end(), [&](const auto& t) { return t && *t == tile; });
}

bool HoldsAnyOf(const ::Server::Data::Hand* hand, const TileList& exposed) {
    if (!hand || !hand->tiles || !exposed) return false;
    for (const auto& tile : *hand->tiles)
        if (tile && Holds(exposed, *tile)) return true;
    return false;
}

// Empty when there is no line or its end tile is null. For a single tile with T = 3 and B = 5 the
// left pip is 5 and the right pip is 3.
std::optional<int> LeftPip(const TileList& horizontal) {
    if (const auto* tile = First(horizontal)) return tile->B;
    return std::nullopt;
}

std::optional<int> RightPip(const TileList& horizontal) {
    if (const auto* tile = Last(horizontal)) return tile->T;
    return std::nullopt;
}

std::optional<int> TopPip(const TileList& vertical) {
    if (const auto* tile = First(vertical)) return tile->B;
    return std::nullopt;
}

std::optional<int> BottomPip(const TileList& vertical) {
    if (const auto* tile = Last(vertical)) return tile->T;
    return std::nullopt;
}

bool MeetsItsEnd(const ::Server::Data::StepData& step, const TileList& horizontal, const TileList& vertical) {
    const GameSide side = step.side;
    // Tested before the tile, because a step on side N passes even without one.
    if (side == GameSide::N) return true;
    if (!step.tile) return false;
    const ::Server::Data::Tile& tile = *step.tile;
    // The new tile joins with T on the left and with B on the right. If the left pip is 5, a tile
    // with T = 5 and B = 2 fits, and once laid it makes the left pip 2.
    if (!Empty(horizontal) && (side == GameSide::L || side == GameSide::R))
        return side == GameSide::L ? LeftPip(horizontal) == tile.T : RightPip(horizontal) == tile.B;
    if (!Empty(vertical) && (side == GameSide::T || side == GameSide::B))
        return side == GameSide::T ? TopPip(vertical) == tile.T : BottomPip(vertical) == tile.B;
    // Reached when the step's line is empty or its side names no end, so there is no pip to match.
    return true;
}

// Returns a reference to the caller's own pointer, so a list assigned through it lands in the
// caller's line. Sides other than T and B get the horizontal line.
TileList& LineFor(GameSide side, TileList& horizontal, TileList& vertical) {
    return side == GameSide::T || side == GameSide::B ? vertical : horizontal;
}

// The line must exist already; with a null one the tile is dropped. The tile goes in as it is, so
// its T and B must already be turned the right way.
void Lay(TileList& line, GameSide side, std::shared_ptr<::Server::Data::Tile> tile) {
    if (!line) return;
    if (side == GameSide::L || side == GameSide::T)
        line->insert(line->begin(), std::move(tile));
    else
        line->push_back(std::move(tile));
}

}  // namespace Tessary::Gameplay::TableMirror

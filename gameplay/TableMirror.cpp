#include "gameplay/TableMirror.h"

#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/Tile.h"

#include <algorithm>

namespace Tessary::Gameplay::TableMirror {
namespace {

bool Empty(const TileList& line) { return !line || line->empty(); }

const ::Server::Data::Tile* First(const TileList& line) { return Empty(line) ? nullptr : line->front().get(); }
const ::Server::Data::Tile* Last(const TileList& line) { return Empty(line) ? nullptr : line->back().get(); }

}  // namespace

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
    if (vertical)
        for (const auto& tile : *vertical)
            if (tile && !Holds(horizontal, *tile)) ++count;
    return count;
}

int TilesToDraw(const PlayerList& players, const TileList& horizontal, const TileList& vertical, int closedAmount) {
    return std::max(0, SET_SIZE - TilesInHands(players) - TilesOnTable(horizontal, vertical) - closedAmount);
}

bool Holds(const TileList& line, const ::Server::Data::Tile& tile) {
    return line && std::any_of(line->begin(), line->end(), [&](const auto& t) { return t && *t == tile; });
}

bool HoldsAnyOf(const ::Server::Data::Hand* hand, const TileList& exposed) {
    if (!hand || !hand->tiles || !exposed) return false;
    for (const auto& tile : *hand->tiles)
        if (tile && Holds(exposed, *tile)) return true;
    return false;
}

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

}  // namespace Tessary::Gameplay::TableMirror

#pragma once

#include "gameplay/IGameplayContext.h"
#include "server/data/GameSide.h"

#include <memory>
#include <vector>

namespace Server::Data {
class Tile;
}

namespace Tessary::Gameplay {

// Where a hand tile may go and how a chosen place is sent: the candidate search behind the grey
// ghosts, and the re-orientation of the move. Pure functions over the lines of play (horizontal:
// each tile's B left, T right; vertical: B above, T below) and the server's exposed tiles.
namespace TileCandidates {

// The places for `tile`, at most one per end, in the order F (empty table only), L, R, T, B.
// An end is offered only when `exposed` holds an entry of its side (which tile the entry
// carries does not matter) and the tile matches its open pip; each candidate is a new tile
// turned to go on its line as it is (at L its T, at R its B, at T its T, at B its B touch the
// open pip), with `ownerId` and `isMine` of `tile` and `side` its end.
std::vector<std::shared_ptr<::Server::Data::Tile>> Find(const ::Server::Data::Tile& tile, const TileList& horizontal,
                                                        const TileList& vertical, const TileList& exposed);

// A move as it goes to the server.
struct Placement {
    int T = 0;
    int B = 0;
    GameSide side = GameSide::C;
};

// The move for the ghost `candidate` touched at `side`: the first tile of a round (F on an empty
// line) goes as C; at R and L the pips are exchanged when they do not meet the open pip; T, B and
// F go as the ghost carries them.
Placement Place(const ::Server::Data::Tile& candidate, GameSide side, const TileList& horizontal);

}  // namespace TileCandidates
}  // namespace Tessary::Gameplay

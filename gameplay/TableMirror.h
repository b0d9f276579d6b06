#pragma once

#include "gameplay/IGameplayContext.h"
#include "server/data/GameSide.h"

#include <memory>
#include <optional>
#include <span>

namespace Server::Data {
class Hand;
class Player;
class StepData;
class Tile;
}  // namespace Server::Data

namespace Tessary::Gameplay {

// The client's reading of the table it mirrors: hand sizes, the open pips of the two lines of
// play and what is left to draw. The horizontal line runs left to right with each tile's B on its
// left and T on its right; the vertical line runs top to bottom with each tile's B above and T
// below. A missing hand, list or tile counts as empty everywhere. Pure functions.
namespace TableMirror {

// Tiles a full set holds.
inline constexpr int SET_SIZE = 28;

// The number of tiles in the player's hand; 0 for a missing player, hand or list.
int HandSize(const ::Server::Data::Player* player);
// The tiles in the hands of all `players`.
int TilesInHands(const PlayerList& players);
int TilesInHands(std::span<const std::shared_ptr<::Server::Data::Player>> players);
// The distinct tiles on the table: the spinner, which lies in both lines, counts once.
int TilesOnTable(const TileList& horizontal, const TileList& vertical);
// What the boneyard still holds as far as the table shows: the set less the hands, the table and
// the tiles put aside; never below 0.
int TilesToDraw(const PlayerList& players, const TileList& horizontal, const TileList& vertical, int closedAmount);

// Whether `line` holds a tile equal to `tile` (either way round).
bool Holds(const TileList& line, const ::Server::Data::Tile& tile);
// Whether the hand holds a tile equal to one of `exposed`.
bool HoldsAnyOf(const ::Server::Data::Hand* hand, const TileList& exposed);

// The open pips: B of the first and T of the last horizontal tile (left, right), B of the first
// and T of the last vertical tile (top, bottom); none for an empty line.
std::optional<int> LeftPip(const TileList& horizontal);
std::optional<int> RightPip(const TileList& horizontal);
std::optional<int> TopPip(const TileList& vertical);
std::optional<int> BottomPip(const TileList& vertical);

// Whether a step's tile meets the open pip of the end it goes to: L and R on a horizontal line
// with tiles, T and B on a vertical line with tiles. Other sides, and an end whose line is
// empty, have nothing to meet; a pass (N) always fits, any other step without a tile never does.
bool MeetsItsEnd(const ::Server::Data::StepData& step, const TileList& horizontal, const TileList& vertical);
// The line a tile laid at `side` goes into: the vertical one for T and B, the horizontal one for
// every other side.
TileList& LineFor(GameSide side, TileList& horizontal, TileList& vertical);
// Lays `tile` into its line at `side`: L and T at the front, every other side at the back.
void Lay(TileList& line, GameSide side, std::shared_ptr<::Server::Data::Tile> tile);

}  // namespace TableMirror
}  // namespace Tessary::Gameplay

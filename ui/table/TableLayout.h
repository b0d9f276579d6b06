#pragma once

#include "server/data/GameSide.h"
#include "server/data/Tile.h"
#include "ui/table/TableLayoutSettings.h"
#include "ui/table/TablePlacement.h"
#include "ui/table/TableState.h"
#include "ui/table/TilePose.h"

#include <cstddef>
#include <vector>

namespace Tessary::UI {

// One tile on the table layout: its pips, the side it was laid at, its pose, and whether it is a
// ghost. A plain value.
struct LaidTile {
    int T = 0;
    int B = 0;
    Gameplay::GameSide side = Gameplay::GameSide::C;
    TilePose pose;
    bool ghost = false;
};

// The layout of one table's line of play, with no views: owns the list of states (one fresh
// state, one per real placement, then one per ghost), the laid tiles beside them, the table-wide
// memory and the turn number. The table view holds one and poses its views from what it returns.
// Main thread only (it logs).
class TableLayout {
public:
    explicit TableLayout(TableLayoutSettings settings = {});

    // Lays a played tile after the last real one (clearing any ghosts first) and returns it, valid
    // until the layout next changes. `spinner` is the step's vertical tile or null: when it is a
    // double, the first tile laid before this one that shows it (either way round) becomes the
    // spinner, or none. Advances TurnNumber, live or rebuilt alike; callers do not.
    const LaidTile& Lay(TableRules rules, const ::Server::Data::Tile& tile, Gameplay::GameSide side,
                        const ::Server::Data::Tile* spinner = nullptr);
    // Lays a ghost, a possible move, from the last real state and memory so that it lies where
    // that tile would land; changes neither the memory nor the other ghosts. Returned as Lay's.
    const LaidTile& LayGhost(TableRules rules, const ::Server::Data::Tile& tile, Gameplay::GameSide side);
    // Removes every ghost; the real tiles, memory and turn number stay.
    void ClearGhosts();
    // Restarts the line for a new round: one fresh state, no tiles, turn number 0; the memory
    // (doubles' positions, arm flags, spinner) stays.
    void Restart();

    // The table view's scale and position covering every real tile and every ghost.
    TableFit Fit() const;

    // States in placement order: the fresh state, the real placements, then the ghosts.
    const std::vector<TableState>& States() const { return states; }
    // Laid tiles in placement order (real, then ghosts); tile i belongs to state i + 1.
    const std::vector<LaidTile>& Tiles() const { return tiles; }
    // The number of ghosts at the end of Tiles().
    std::size_t GhostCount() const { return tiles.size() - realTiles; }
    // Real tiles laid since the last restart; 0 means the next tile is the first.
    int TurnNumber() const { return turnNumber; }
    const TableLayoutMemory& Memory() const { return memory; }
    const TableLayoutSettings& Settings() const { return settings; }

private:
    const TableState& LastRealState() const { return states[realTiles]; }
    PlacementInput InputFor(const ::Server::Data::Tile& tile, Gameplay::GameSide side) const;
    void FindSpinner(const ::Server::Data::Tile* spinner);

    TableLayoutSettings settings;
    std::vector<TableState> states;
    std::vector<LaidTile> tiles;
    std::size_t realTiles = 0;
    TableLayoutMemory memory;
    int turnNumber = 0;
};

}  // namespace Tessary::UI

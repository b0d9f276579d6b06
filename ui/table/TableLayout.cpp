#include "ui/table/TableLayout.h"

#include "ui/table/TableFitting.h"

#include <glm/common.hpp>

namespace Tessary::UI {

TableLayout::TableLayout(TableLayoutSettings settings) : settings(settings), states(1) {}

PlacementInput TableLayout::InputFor(const Server::Data::Tile& tile, Gameplay::GameSide side) const {
    PlacementInput input;
    input.T = tile.T;
    input.B = tile.B;
    input.side = side;
    input.firstTile = turnNumber == 0;
    input.tableHasTiles = realTiles > 0;
    return input;
}

void TableLayout::FindSpinner(const Server::Data::Tile* spinner) {
    if (spinner == nullptr || spinner->T != spinner->B) return;
    memory.spinnerRotation.reset();
    for (std::size_t i = 0; i < realTiles; ++i) {
        const LaidTile& laid = tiles[i];
        if (Server::Data::Tile(laid.T, laid.B) == *spinner) {
            memory.spinnerRotation = settings.parentWorldRotation + laid.pose.rotation;
            return;
        }
    }
}

const LaidTile& TableLayout::Lay(TableRules rules, const Server::Data::Tile& tile, Gameplay::GameSide side,
                                 const Server::Data::Tile* spinner) {
    ClearGhosts();
    FindSpinner(spinner);
    Placement placement = PlaceTile(rules, settings, states.back(), memory, InputFor(tile, side));
    states.push_back(placement.state);
    tiles.push_back(LaidTile{tile.T, tile.B, side, placement.pose, false});
    ++realTiles;
    ++turnNumber;
    return tiles.back();
}

const LaidTile& TableLayout::LayGhost(TableRules rules, const Server::Data::Tile& tile, Gameplay::GameSide side) {
    // A ghost shows where the tile would land, so it starts from what the real tiles left and
    // leaves nothing behind for the real placement or the other ghosts.
    TableLayoutMemory scratch = memory;
    Placement placement = PlaceTile(rules, settings, LastRealState(), scratch, InputFor(tile, side));
    placement.state.highlightState = true;
    states.push_back(placement.state);
    tiles.push_back(LaidTile{tile.T, tile.B, side, placement.pose, true});
    return tiles.back();
}

void TableLayout::ClearGhosts() {
    states.resize(realTiles + 1);
    tiles.resize(realTiles);
}

void TableLayout::Restart() {
    states.assign(1, TableState{});
    tiles.clear();
    realTiles = 0;
    turnNumber = 0;
}

TableFit TableLayout::Fit() const {
    // Every ghost grows the box of the last real state, so the union of the boxes covers them all.
    glm::vec2 min = LastRealState().maxPosition[0];
    glm::vec2 max = LastRealState().maxPosition[1];
    for (std::size_t i = realTiles + 1; i < states.size(); ++i) {
        min = glm::min(min, states[i].maxPosition[0]);
        max = glm::max(max, states[i].maxPosition[1]);
    }
    return FitTable(settings, min, max);
}

}  // namespace Tessary::UI

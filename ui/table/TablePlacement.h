#pragma once

#include "server/data/GameSide.h"
#include "ui/table/TableLayoutSettings.h"
#include "ui/table/TableState.h"
#include "ui/table/TilePose.h"

#include <glm/vec2.hpp>

#include <map>
#include <optional>

namespace Tessary::UI {

// What a table remembers across placements besides its states: the doubles' positions, whether
// the spinner's arms are set up and where the spinner lies. A plain value owned by its table.
struct TableLayoutMemory {
    // Grid position of a laid double, keyed by its pip value (a later double of a value replaces
    // the entry; never cleared).
    std::map<int, glm::vec2> doublesPos;
    // The spinner's arms were set up by a T placement.
    bool telephoneIsSetTop = false;
    // The spinner's arms were set up by a B placement.
    bool telephoneIsSetBottom = false;
    // World rotation (degrees) of the spinner's laid view; none while no laid view shows the
    // spinner (its arms are then laid as from a vertical spinner, with a warning).
    std::optional<float> spinnerRotation;
    // The point the spinner's arms were set up from; the 101 turn thresholds count from it.
    glm::vec2 spinnerCentre{0.0f, 0.0f};
};

// One tile to lay. A plain value.
struct PlacementInput {
    int T = 0;
    int B = 0;
    Gameplay::GameSide side = Gameplay::GameSide::C;
    // No tile has been laid on this table yet (the table's turn number is 0).
    bool firstTile = true;
    // A laid view shows on the table already; a later tile on a table without one restarts the
    // line at the origin as a running game's first view.
    bool tableHasTiles = false;
};

// The state after one placement and the laid tile's pose. A plain value.
struct Placement {
    TableState state;
    TilePose pose;
};

// Lays one tile after `last` by the given rules: turns the arm when the line has grown past its
// limits, sets up the spinner's arms on the first T or B placement, moves the arm's marker and
// grows the bounding box. Reads and writes `memory`. Logs an error for a side it cannot place
// and the telephone rules' warnings.
Placement PlaceTile(TableRules rules, const TableLayoutSettings& settings, const TableState& last,
                    TableLayoutMemory& memory, const PlacementInput& input);

// Whether a spinner whose view has this world rotation lies along the line (0 or 180 degrees
// once normalised to [0, 360) and cut to whole degrees); a non-finite angle counts as across.
bool SpinnerIsHorizontal(float worldRotation);

}  // namespace Tessary::UI

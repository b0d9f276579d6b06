#pragma once

#include <glm/vec2.hpp>

namespace Tessary::UI {

// Where a laid tile lies in the table view and how it is turned. A plain value.
struct TilePose {
    // Position in grid units.
    glm::vec2 grid{0.0f, 0.0f};
    // Local position in table space: grid times the tile size.
    glm::vec2 position{0.0f, 0.0f};
    // Local rotation about the axis out of the table, degrees, counter-clockwise (template
    // rotation included).
    float rotation = 0.0f;
};

// The table view's local scale (all three axes) and local position that fit the line of play
// into the table and centre it. A plain value.
struct TableFit {
    float scale = 1.0f;
    glm::vec2 position{0.0f, 0.0f};
};

}  // namespace Tessary::UI

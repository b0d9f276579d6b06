#pragma once

#include <string_view>

namespace Tessary::UI {

// Which placement rules a table follows; the two game types differ only in where the spinner's
// arms turn and in the warnings the telephone rules log.
enum class TableRules { Domino101, Telephone };

// Telephone for the game type "TELEPHONE", the 101 rules for every other value.
constexpr TableRules RulesOfGameType(std::string_view gameType) {
    return gameType == "TELEPHONE" ? TableRules::Telephone : TableRules::Domino101;
}

// The table template's layout settings. A plain value.
struct TableLayoutSettings {
    // Grid unit in table space: a tile's local position is its grid position times this.
    float tileSize = 21.0f;
    // Weight of the height in the fit.
    float tableWidth = 2.0f;
    // The scale of a line whose bounding box is 0 units wide.
    float tableScale = 1.0f;
    // The largest scale of the table.
    float tableMaxScale = 5.0f;
    // Local rotation (degrees) of the tile template, on top of which every laid tile is turned.
    float templateRotation = 0.0f;
    // World rotation (degrees) of the laid tiles' parent; with a tile's local rotation it gives
    // the spinner's world angle, which decides how the spinner's arms run.
    float parentWorldRotation = 0.0f;
};

}  // namespace Tessary::UI

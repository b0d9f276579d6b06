#pragma once

#include "engine/core/Prefab.h"

namespace Tessary::UI {

// The templates of the table's tiles, built in code.
class TableTemplates {
public:
    // The grid unit of the table view the templates make.
    static constexpr float TILE_SIZE = 21.0f;
    // The table view's largest scale: one tile alone would otherwise fill the whole table.
    static constexpr float TABLE_MAX_SCALE = 1.0f / 25.0f;

    // A tile laid on the table: root "Domino Table Tile" (tagged so, 80 x 40, a TileView; a touch
    // is its click) -> hide-object (turned a quarter turn, so that the picture's upper half lies
    // at -x) -> image "Tile".
    static engine::Prefab TableTile();
    // The table view of one round: its object is fitted and centred by the layout; its child
    // "Tiles" holds the hidden tile template and the laid tiles.
    static engine::Prefab Table();
    // The tile the tween manager flies between two points.
    static engine::Prefab DominoTween();
};

}  // namespace Tessary::UI

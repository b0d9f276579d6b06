#pragma once

#include "engine/core/Ptr.h"

#include <map>
#include <string>

namespace Tessary::UI {
class TileView;
}

namespace Tessary::Gameplay {

// The registry of tile views by the tile's text ("T|B"). Tile views add themselves when shown
// and leave when hidden or destroyed. Holds weak handles; static; main thread only.
class TilesHolder {
public:
    // The views by key.
    static std::map<std::string, engine::Ptr<UI::TileView>>& tiles();

    // Stores the view under the key, replacing an earlier one.
    static void AddTile(const std::string& key, UI::TileView* tileView);
    // Removes the first entry whose value is that view, when there is one.
    static void RemoveTileView(const UI::TileView* tileView);
    // Moves the view of one key to another key.
    static void ChangeTile(const std::string& key, const std::string& newKey);
    // The view of the key; else the view of the crossed key ("4|6" for "6|4"); else none.
    static UI::TileView* GetTileView(const std::string& key);
};

}  // namespace Tessary::Gameplay

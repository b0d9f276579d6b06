#pragma once

#include <string>

namespace Tessary::UI::Store {

// The persisted skin choices and the store's product ids of skins. Main thread only.
struct StoreKeys {
    // The ids of the skins in use (texts), read by the table when a game scene starts.
    static constexpr const char* ACTIVE_TABLE = "Active_Table";
    static constexpr const char* ACTIVE_TILE = "Active_Tile";
    // Set to 1 together with the first choice of each kind.
    static constexpr const char* TABLE_1 = "Table_1";
    static constexpr const char* TILE_1 = "Tile_1";
    // The skin of each kind everybody owns.
    static constexpr const char* DEFAULT_SKIN = "1";

    // The product-id prefix followed by "tableskin_{id}_01".
    static std::string TableProductId(const std::string& skinId);
    // The product-id prefix followed by "tileskin_{id}_01".
    static std::string TileProductId(const std::string& skinId);
    // Stores the default skin under `activeKey` (and 1 under `firstKey`) unless a choice is there.
    static void EnsureDefaultChoice(const char* activeKey, const char* firstKey);
};

}  // namespace Tessary::UI::Store

/*
 * Gives the tile skins a table type of their own and registers it for JSON under a type name,
 * usable as an AssetTable.
 */
#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/TileSetRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Data::Records {

// The tile skins.
class TilesSetTable : public Vantel::KilnDatabase::Tables::BaseTable<TileSetRecord> {};

inline const Common::Serialization::JsonType<TilesSetTable, Vantel::KilnDatabase::Tables::AssetTable>
    tilesSetTableJsonType{"Data.Records.TilesSetTable"};

}  // namespace Data::Records

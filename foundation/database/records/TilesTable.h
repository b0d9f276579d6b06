#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/TileRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Data::Records {

// One tile skin's full set of faces.
class TilesTable : public Vantel::KilnDatabase::Tables::BaseTable<TileRecord> {};

inline const Common::Serialization::JsonType<TilesTable, Vantel::KilnDatabase::Tables::AssetTable> tilesTableJsonType{
    "Data.Records.TilesTable"};

}  // namespace Data::Records

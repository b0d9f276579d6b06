/*
 * Binds the generic table to skin records and pairs the resulting type with its JSON type name,
 * with AssetTable as the base.
 */
#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/TableSkinRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Data::Records {

// The table skins.
class TableSkinsTable : public Vantel::KilnDatabase::Tables::BaseTable<TableSkinRecord> {};

inline const Common::Serialization::JsonType<TableSkinsTable, Vantel::KilnDatabase::Tables::AssetTable>
    tableSkinsTableJsonType{"Data.Records.TableSkinsTable"};

}  // namespace Data::Records

#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/TableRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Vantel::KilnDatabase::Tables {

// The table of tables: each entry points to one content table.
class TablesDatabase : public BaseTable<Records::TableRecord> {};

inline const Common::Serialization::JsonType<TablesDatabase, AssetTable> tablesDatabaseJsonType{
    "Vantel.KilnDatabase.Tables.TablesDatabase"};

}  // namespace Vantel::KilnDatabase::Tables

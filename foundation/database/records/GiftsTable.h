/*
 * Binds the generic table to gift records and pairs the resulting type with its JSON type name,
 * with AssetTable as the base.
 */
#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/GiftRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Data::Records {

// The gifts.
class GiftsTable : public Vantel::KilnDatabase::Tables::BaseTable<GiftRecord> {};

inline const Common::Serialization::JsonType<GiftsTable, Vantel::KilnDatabase::Tables::AssetTable> giftsTableJsonType{
    "Data.Records.GiftsTable"};

}  // namespace Data::Records

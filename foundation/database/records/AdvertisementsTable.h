#pragma once

#include "foundation/database/BaseTable.h"
#include "foundation/database/records/AdvertisementRecord.h"
#include "foundation/serialization/JsonSerializer.h"

namespace Data::Records {

// The advert slots, one row per platform and place.
class AdvertisementsTable : public Vantel::KilnDatabase::Tables::BaseTable<AdvertisementRecord> {};

inline const Common::Serialization::JsonType<AdvertisementsTable, Vantel::KilnDatabase::Tables::AssetTable>
    advertisementsTableJsonType{"Data.Records.AdvertisementsTable"};

}  // namespace Data::Records

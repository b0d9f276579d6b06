#pragma once

#include "foundation/database/BaseRecord.h"
#include "foundation/database/records/TilesTable.h"

#include <memory>
#include <string>

namespace Data::Records {

// One tile skin: its id as the store and the stored choice know it ("1" is the default) and its
// faces.
class TileSetRecord : public Vantel::KilnDatabase::Records::BaseRecord {
public:
    std::string setId;
    std::shared_ptr<TilesTable> tilesTable;

    const std::string& SetId() const { return setId; }
    // The design's TilesTable property (named apart from its type).
    const std::shared_ptr<Records::TilesTable>& GetTilesTable() const { return tilesTable; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TileSetRecord, BaseRecord>(Field("setId", &TileSetRecord::setId),
                                                  Field("tilesTable", &TileSetRecord::tilesTable));
    }
};

}  // namespace Data::Records

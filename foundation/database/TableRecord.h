#pragma once

#include "foundation/database/AssetTable.h"
#include "foundation/database/BaseRecord.h"

#include <memory>

namespace Vantel::KilnDatabase::Records {

// One entry of the table of tables: a content table (absent when the content leaves it empty).
class TableRecord : public BaseRecord {
public:
    std::shared_ptr<Tables::AssetTable> table;

    const std::shared_ptr<Tables::AssetTable>& Table() const { return table; }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TableRecord, BaseRecord>(Field("table", &TableRecord::table));
    }
};

}  // namespace Vantel::KilnDatabase::Records

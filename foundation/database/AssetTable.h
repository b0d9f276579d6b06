#pragma once

#include "foundation/serialization/Record.h"

#include <typeindex>

namespace Vantel::KilnDatabase::Tables {

// A content table as one data asset: an ordered list of records of one type. Read-only at run
// time; shared by reference; main thread only.
class AssetTable {
public:
    virtual ~AssetTable() = default;
    // The type of the records it holds.
    virtual std::type_index RecordType() const = 0;

    static constexpr auto JsonMembers() { return Common::Serialization::Members<AssetTable>(); }
};

}  // namespace Vantel::KilnDatabase::Tables

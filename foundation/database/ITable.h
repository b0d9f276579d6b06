#pragma once

#include <memory>
#include <vector>

namespace Vantel::KilnDatabase::Tables {

// The lookups of a table of records.
template <typename TRecord>
class ITable {
public:
    virtual ~ITable() = default;
    // The first record, in list order, whose Id is `id`; null when none.
    virtual std::shared_ptr<TRecord> GetRecord(int id) const = 0;
    // The record after the first one whose Id is `id`; null when that one is last or absent.
    virtual std::shared_ptr<TRecord> NextRecord(int id) const = 0;
    // The records in list order.
    virtual const std::vector<std::shared_ptr<TRecord>>& Records() const = 0;
};

}  // namespace Vantel::KilnDatabase::Tables

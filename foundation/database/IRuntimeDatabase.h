#pragma once

#include "foundation/database/AssetTable.h"
#include "foundation/database/ITable.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace Vantel::KilnDatabase {

// The read-only content of the program: tables found by their record type, records by id.
class IRuntimeDatabase {
public:
    virtual ~IRuntimeDatabase() = default;

    // The first table, in the order of the table of tables, that `match` accepts; null when none
    // or when the table of tables is absent.
    virtual std::shared_ptr<Tables::AssetTable> FindTable(
        const std::function<bool(const Tables::AssetTable&)>& match) const = 0;

    // The first table whose record type is exactly TRecord, or null.
    template <typename TRecord>
    std::shared_ptr<Tables::ITable<TRecord>> GetTable() const {
        auto table = FindTable([](const Tables::AssetTable& t) { return t.RecordType() == std::type_index(typeid(TRecord)); });
        return std::dynamic_pointer_cast<Tables::ITable<TRecord>>(table);
    }
    // The record with that id in the table for TRecord; null without such a table or record.
    template <typename TRecord>
    std::shared_ptr<TRecord> GetRecord(int recordId) const {
        auto table = GetTable<TRecord>();
        return table ? table->GetRecord(recordId) : nullptr;
    }
    // The first table of the table type TTable, or null.
    template <typename TTable>
    std::shared_ptr<TTable> GetTableDirectly() const {
        auto table = FindTable([](const Tables::AssetTable& t) { return dynamic_cast<const TTable*>(&t) != nullptr; });
        return std::dynamic_pointer_cast<TTable>(table);
    }
};

}  // namespace Vantel::KilnDatabase

/*
 * Gives a content table its list storage, linear lookups by id and JSON shape. Both lookups go
 * through Records(), which turns a null list into an empty one, so neither checks the list itself.
 * RecordType() supplies the type that IRuntimeDatabase::GetTable compares.
 */
#pragma once

#include "foundation/database/AssetTable.h"
#include "foundation/database/ITable.h"
#include "foundation/serialization/Record.h"

#include <memory>
#include <vector>

namespace Vantel::KilnDatabase::Tables {

// A table of TRecord: `records` holds them in content order (created empty).
template <typename TRecord>
class BaseTable : public AssetTable, public ITable<TRecord> {
public:
    Common::Serialization::List<std::shared_ptr<TRecord>> records = Common::Serialization::MakeList<std::shared_ptr<TRecord>>();

    std::type_index RecordType() const override { return typeid(TRecord); }

    std::shared_ptr<TRecord> GetRecord(int id) const override {
        for (const auto& record : Records())
            if (record && record->Id() == id) return record;
        return nullptr;
    }

    std::shared_ptr<TRecord> NextRecord(int id) const override {
        const auto& all = Records();
        // The step is by position, not by id: with ids 5, 9, 7, NextRecord(5) gives record 9 and
        // NextRecord(7) gives null.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] && all[i]->Id() == id) return i + 1 < all.size() ? all[i + 1] : nullptr;
        return nullptr;
    }

    const std::vector<std::shared_ptr<TRecord>>& Records() const override {
        // Static because the returned reference must outlive the call.
        static const std::vector<std::shared_ptr<TRecord>> none;
        return records ? *records : none;
    }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<BaseTable, AssetTable>(Field("records", &BaseTable::records));
    }
};

}  // namespace Vantel::KilnDatabase::Tables

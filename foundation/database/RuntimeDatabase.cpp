/*
 * Finds a content table by walking the table of tables in order; the typed lookups of
 * IRuntimeDatabase supply the predicate.
 */
#include "foundation/database/RuntimeDatabase.h"

#include "engine/core/Log.h"

namespace Vantel::KilnDatabase {

RuntimeDatabase::RuntimeDatabase(std::shared_ptr<Tables::ITable<Records::TableRecord>> tables)
    : tablesDatabase(std::move(tables)) {
    if (!tablesDatabase) engine::Log::Error("RuntimeKilnDatabase: invalid value of Tables Database");
}

std::shared_ptr<Tables::AssetTable> RuntimeDatabase::FindTable(
    const std::function<bool(const Tables::AssetTable&)>& match) const {
    if (!tablesDatabase) return nullptr;
    for (const auto& entry : tablesDatabase->Records()) {
        // Null entries and entries without a table are skipped first, because match takes a
        // reference.
        if (!entry || !entry->Table()) continue;
        if (match(*entry->Table())) return entry->Table();
    }
    return nullptr;
}

}  // namespace Vantel::KilnDatabase

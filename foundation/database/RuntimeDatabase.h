#pragma once

#include "foundation/database/IRuntimeDatabase.h"
#include "foundation/database/TableRecord.h"

namespace Vantel::KilnDatabase {

// The database over one table of tables; with none it logs the error once and every lookup
// yields null. Main thread only.
class RuntimeDatabase final : public IRuntimeDatabase {
public:
    explicit RuntimeDatabase(std::shared_ptr<Tables::ITable<Records::TableRecord>> tablesDatabase);

    std::shared_ptr<Tables::AssetTable> FindTable(
        const std::function<bool(const Tables::AssetTable&)>& match) const override;

    const std::shared_ptr<Tables::ITable<Records::TableRecord>>& TablesDatabase() const { return tablesDatabase; }

private:
    const std::shared_ptr<Tables::ITable<Records::TableRecord>> tablesDatabase;
};

}  // namespace Vantel::KilnDatabase

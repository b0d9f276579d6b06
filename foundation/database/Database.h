#pragma once

#include "foundation/database/IRuntimeDatabase.h"
#include "foundation/database/TablesDatabase.h"

#include <memory>
#include <string>

namespace Vantel::KilnDatabase {

// The process-wide content database, loaded on first use from the resource "TablesDatabase"
// (assets/TablesDatabase.json) and kept for the process, also when the resource is missing or
// is not a table of tables (every lookup then yields null). Static; main thread only.
class Database {
public:
    static constexpr const char* RESOURCE_NAME = "TablesDatabase";

    static std::shared_ptr<IRuntimeDatabase> RuntimeInstance();
    // Reads the table of tables from the resource; null when it is absent or unreadable.
    static std::shared_ptr<Tables::TablesDatabase> LoadTablesDatabase();
    // Reads a table of tables from JSON text; null when it is not one.
    static std::shared_ptr<Tables::TablesDatabase> ParseTablesDatabase(const std::string& json);
};

}  // namespace Vantel::KilnDatabase

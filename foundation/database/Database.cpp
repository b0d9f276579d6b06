/*
 * Loads the content database from its JSON resource on first request and hands out the same
 * instance afterwards. RuntimeInstance() runs the chain of load, parse and wrap; a missing
 * resource or a JsonException becomes a null table of tables, which RuntimeDatabase accepts. The
 * concrete table headers are included for the JsonType objects they define.
 */
#include "foundation/database/Database.h"

#include "engine/ui/DrawnSprites.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/database/RuntimeDatabase.h"
#include "foundation/database/records/AdvertisementsTable.h"
#include "foundation/database/records/GiftsTable.h"
#include "foundation/database/records/LocalizationTable.h"
#include "foundation/database/records/TableSkinsTable.h"
#include "foundation/database/records/TilesSetTable.h"
#include "foundation/database/records/TilesTable.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/files/Resources.h"

namespace Vantel::KilnDatabase {
namespace {

std::shared_ptr<IRuntimeDatabase>& Instance() {
    // The initializer runs once, so the hook is added once. The hook must not fire during it,
    // because its call to Instance() would re-enter this initialization.
    static std::shared_ptr<IRuntimeDatabase> runtimeDatabase = [] {
        engine::ProcessState::AddResetHook("Database.runtimeDatabase", [] { Instance().reset(); });
        return std::shared_ptr<IRuntimeDatabase>();
    }();
    return runtimeDatabase;
}

}  // namespace

std::shared_ptr<IRuntimeDatabase> Database::RuntimeInstance() {
    auto& instance = Instance();
    // The wrapper is created even around null, so a failed load is not retried until the pointer
    // is reset.
    if (!instance) instance = std::make_shared<RuntimeDatabase>(LoadTablesDatabase());
    return instance;
}

std::shared_ptr<Tables::TablesDatabase> Database::LoadTablesDatabase() {
    // The content's pictures are the drawn sprites.
    engine::DrawnSprites::Register();
    auto text = platform::Resources::LoadText(RESOURCE_NAME);
    if (!text) return nullptr;
    return ParseTablesDatabase(*text);
}

std::shared_ptr<Tables::TablesDatabase> Database::ParseTablesDatabase(const std::string& json) {
    try {
        return Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Tables::TablesDatabase>>(json);
    } catch (const Common::Serialization::JsonException& e) {
        engine::Log::Warning(engine::Format("TablesDatabase is not a table of tables: {0}", e.what()));
        return nullptr;
    }
}

}  // namespace Vantel::KilnDatabase

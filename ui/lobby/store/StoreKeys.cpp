/*
 * Builds the product ids of skins and seeds the stored choice of a kind that has none yet.
 */
#include "ui/lobby/store/StoreKeys.h"

#include "application/advertisement/ProductIds.h"
#include "foundation/serialization/SaverAndLoader.h"

namespace Tessary::UI::Store {

using Common::Serialization::SaverAndLoader;

std::string StoreKeys::TableProductId(const std::string& skinId) {
    return Application::ProductIds::Prefix() + "tableskin_" + skinId + "_01";
}

std::string StoreKeys::TileProductId(const std::string& skinId) {
    return Application::ProductIds::Prefix() + "tileskin_" + skinId + "_01";
}

void StoreKeys::EnsureDefaultChoice(const char* activeKey, const char* firstKey) {
    if (SaverAndLoader::HasData(activeKey)) return;
    // Written before the active key, which is the one tested above: if only this save happens, the
    // next call does both again.
    SaverAndLoader::Save(firstKey, 1);
    SaverAndLoader::Save(activeKey, DEFAULT_SKIN);
}

}  // namespace Tessary::UI::Store

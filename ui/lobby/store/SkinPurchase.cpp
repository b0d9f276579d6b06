/*
 * Holds one purchase from Begin until Resolve, which looks for its product in the list it is
 * given.
 */
#include "ui/lobby/store/SkinPurchase.h"

#include "foundation/serialization/SaverAndLoader.h"

#include <algorithm>

namespace Tessary::UI::Store {

void SkinPurchase::Begin(std::string skin, std::string product, std::string key) {
    skinId = std::move(skin);
    productId = std::move(product);
    activeKey = std::move(key);
    waiting = true;
}

bool SkinPurchase::Resolve(const Common::Serialization::List<std::string>& purchases) {
    if (!waiting) return false;
    // Cleared whether or not the product is listed, so a refused purchase also frees the store for
    // another try.
    waiting = false;
    bool owned = purchases && std::find(purchases->begin(), purchases->end(), productId) != purchases->end();
    if (owned) Common::Serialization::SaverAndLoader::Save(activeKey, skinId);
    return owned;
}

}  // namespace Tessary::UI::Store

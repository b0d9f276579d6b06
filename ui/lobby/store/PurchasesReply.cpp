/*
 * Settles a waiting skin purchase against the purchase list held by the account; without an
 * application manager the purchase simply goes on waiting.
 */
#include "ui/lobby/store/PurchasesReply.h"

#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"

namespace Tessary::UI::Store {

void ResolveWithAccount(SkinPurchase& purchase) {
    using Container::ContainerManager;
    if (!ContainerManager::Contains<Application::ApplicationManager>()) return;
    purchase.Resolve(ContainerManager::Get<Application::ApplicationManager>()->PlayerAccount()->Purchases);
}

}  // namespace Tessary::UI::Store

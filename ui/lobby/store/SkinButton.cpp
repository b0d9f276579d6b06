/*
 * Chooses which section of a skin's slot is shown and carries out its two clicks. UpdateButton
 * works everything out afresh from the account's purchases, the stored choice and the shared
 * SkinPurchase, so a click changes stored or shared state first and then calls onUpdate to have it
 * redrawn. The shared logic reaches the kind of skin only through ProductId and ActiveKey, which
 * the table and tile classes supply.
 */
#include "ui/lobby/store/SkinButton.h"

#include "engine/ui/Button.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/economics/CurrencyCode.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/account/ApplicationManager.h"
#include "server/data/PurchaseData.h"
#include "server/link/ServerBase.h"
#include "ui/lobby/store/StoreKeys.h"

#include <algorithm>

namespace Tessary::UI {

using Common::Serialization::SaverAndLoader;
using Container::ContainerManager;

namespace {

void SetShown(const engine::Ptr<engine::GameObject>& section, bool shown) {
    if (engine::GameObject* o = section.Get()) o->SetActive(shown);
}

// The account's coins as its first coins balance holds them; none without one.
std::optional<float> Coins(const Application::ApplicationManager& manager) {
    const auto& currencies = manager.PlayerAccount()->Currencies();
    if (!currencies) return std::nullopt;
    // The first coins entry decides; null entries are passed over and further coins entries are
    // not added up.
    for (const auto& currency : *currencies)
        if (currency && currency->CurrencyCode() == Common::Economics::CurrencyCode::coins) return currency->Current();
    return std::nullopt;
}

}  // namespace

void SkinButton::Init(std::string id, int coins, std::function<void()> updated) {
    skinId = std::move(id);
    price = coins;
    onUpdate = std::move(updated);
    UpdateButton();
}

bool SkinButton::Owned() const {
    // Answered before the manager is looked up, so the default skin is owned even without an
    // account.
    if (skinId == Store::StoreKeys::DEFAULT_SKIN) return true;
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    if (!manager) return false;
    const auto& purchases = manager->PlayerAccount()->Purchases;
    return purchases && std::find(purchases->begin(), purchases->end(), ProductId()) != purchases->end();
}

bool SkinButton::InUse() const { return SaverAndLoader::Load(ActiveKey(), std::string()) == skinId; }

void SkinButton::UpdateButton() {
    if (skinId.empty()) return;
    bool owned = Owned();
    bool inUse = InUse();
    // Exactly one of the three conditions holds. A stored choice that the account does not own
    // shows the buy section, not the in-use mark.
    SetShown(buySection, !owned);
    SetShown(useSection, owned && !inUse);
    SetShown(inUseSection, owned && inUse);
    if (engine::GameObject* buy = buySection.Get()) {
        auto* button = buy->GetComponent<engine::Button>();
        if (!button) button = buy->GetComponentInChildren<engine::Button>(true);
        if (button) button->interactable = !(purchase && purchase->Waiting());
    }
}

void SkinButton::OnBuyButtonClicked() {
    auto manager = ContainerManager::Registered<Application::ApplicationManager>();
    auto server = ContainerManager::Registered<Server::ServerBase>();
    // Skins are sold by the server only: without it nothing is bought, nor given.
    if (!manager || !server || skinId.empty()) return;
    if (purchase && purchase->Waiting()) return;
    // Only a first check: the server decides with its own balance.
    auto coins = Coins(*manager);
    // At a price of 500 a balance of 499.5 stops here and 500 goes on; an unknown balance stops
    // too.
    if (!coins || *coins < static_cast<float>(price)) return;
    Server::PurchaseData data;
    data.purchaseId = ProductId();
    data.price = price;
    server->Send(Server::RequestCode::purchase, Common::Serialization::JsonSerializer::Serialize(data));
    // Has to follow the purchase: a list asked for earlier would lack the new product, and Resolve
    // would take that for a refusal.
    server->Send(Server::RequestCode::purchasesRequest, "");
    // Begun before onUpdate, so that the redraw already finds the purchase waiting and turns
    // buying off.
    if (purchase) purchase->Begin(skinId, ProductId(), ActiveKey());
    if (onUpdate) onUpdate();
}

void SkinButton::OnUseButtonClicked() {
    if (skinId.empty()) return;
    // Saved before onUpdate, because the redraw reads the choice back through InUse.
    SaverAndLoader::Save(ActiveKey(), skinId);
    if (onUpdate) onUpdate();
}

std::string TableSkinButton::ProductId() const { return Store::StoreKeys::TableProductId(skinId); }
const char* TableSkinButton::ActiveKey() const { return Store::StoreKeys::ACTIVE_TABLE; }

std::string TileSkinButton::ProductId() const { return Store::StoreKeys::TileProductId(skinId); }
const char* TileSkinButton::ActiveKey() const { return Store::StoreKeys::ACTIVE_TILE; }

}  // namespace Tessary::UI

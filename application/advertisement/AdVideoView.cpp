/*
 * Offers a rewarded video through a button and turns the reward into a server purchase. OnStart
 * requests the advert, its load shows the button, a press hides the button and plays the video,
 * and the reward report leads to Reward.
 */
#include "application/advertisement/AdVideoView.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/advertisement/ProductIds.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/account/ApplicationManager.h"
#include "server/data/PurchaseData.h"
#include "server/link/ServerBase.h"

namespace Tessary::Application {
namespace {

using Container::ContainerManager;

// Looked up afresh on each use, so the view holds no advert of its own; null when there is no
// manager.
std::shared_ptr<AdvertisementBase> ReviveOffer() {
    if (!ContainerManager::Contains<AdvertisementManager>()) return nullptr;
    auto manager = ContainerManager::Get<AdvertisementManager>();
    return manager ? manager->GetAdvertisement(AdvertisementPlaces::ReviveOffer) : nullptr;
}

}  // namespace

void AdVideoView::OnStart() {
    if (auto* button = _adButton.Get()) pressed = button->OnClick.Add(this, &AdVideoView::OnVideoAdPressed);
    auto advert = ReviveOffer();
    if (!advert) return;
    // The handler captures this pointer by value instead of the view, and tests it again when the
    // load arrives. It is set before RequestAd so that an immediate report is not missed.
    engine::Ptr<engine::Button> button = _adButton;
    advert->OnAdLoaded = [button] {
        if (auto* b = button.Get()) b->GetGameObject().SetActive(true);
    };
    advert->RequestAd();
}

void AdVideoView::OnVideoAdPressed() {
    engine::Log::Info("RewardAD Button Disable");
    if (auto* button = _adButton.Get()) button->GetGameObject().SetActive(false);
    auto advert = ReviveOffer();
    if (!advert) return;
    advert->OnAdRewarded = [](const AdronaPlacement&) { Reward(); };
    advert->Show();
}

void AdVideoView::Reward() {
    engine::Log::Info("RewardAD GetReward");
    if (!ContainerManager::Contains<ApplicationManager>() || !ContainerManager::Contains<Server::ServerBase>()) return;
    auto server = ContainerManager::Get<Server::ServerBase>();
    if (!server) return;
    Server::PurchaseData purchase;
    purchase.purchaseId = ProductIds::Coins100();
    purchase.price = 0;
    server->Send(Server::RequestCode::purchase, Common::Serialization::JsonSerializer::Serialize(purchase));
    // Asks for the balance after sending the purchase, so the request follows it.
    server->Send(Server::RequestCode::balanceRequest, "");
}

void AdVideoView::OnDestroyed() {
    pressed.Disconnect();
    // Only the load handler is cleared; the reward handler captures nothing and may still fire.
    if (auto advert = ReviveOffer()) advert->OnAdLoaded = nullptr;
    BaseViewer::OnDestroyed();
}

}  // namespace Tessary::Application

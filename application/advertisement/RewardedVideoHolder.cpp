/*
 * Adapts one advert's callbacks to four plain callbacks kept in a single static state.
 * RequestVideo takes the advert from the registered manager, binds lambdas to it and asks it to
 * load; Show then displays the cached one. The lambdas capture nothing and look the state up when
 * they run, so a handler assigned after the request is still reached.
 */
#include "application/advertisement/RewardedVideoHolder.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/developer/DebugGUI.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"

namespace Tessary::Application {
namespace {

struct HolderState {
    std::function<void()> onLoaded, onFailed, onRewarded, onClose;
    std::shared_ptr<AdvertisementBase> rewardedAds;
    bool isReady = false;
};

HolderState& State() {
    static HolderState state;
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("RewardedVideoHolder", [] { state = {}; });
        return true;
    }();
    (void)hooked;
    return state;
}

// By copy: a callback may clear itself (Reset) while it runs.
void Invoke(std::function<void()> callback) {
    if (callback) callback();
}

}  // namespace

std::function<void()>& RewardedVideoHolder::OnLoaded() { return State().onLoaded; }
std::function<void()>& RewardedVideoHolder::OnFailed() { return State().onFailed; }
std::function<void()>& RewardedVideoHolder::OnRewarded() { return State().onRewarded; }
std::function<void()>& RewardedVideoHolder::OnClose() { return State().onClose; }
std::shared_ptr<AdvertisementBase>& RewardedVideoHolder::rewardedAds() { return State().rewardedAds; }
bool RewardedVideoHolder::IsReady() { return State().isReady; }

void RewardedVideoHolder::RequestVideo() {
    auto& state = State();
    // Not ready from here on, even when the request gives up below for want of a manager or an
    // advert.
    state.isReady = false;
    DebugGUI::DebugGUIText() += "\nRequestVideo";
    if (!Container::ContainerManager::Contains<AdvertisementManager>()) return;
    auto manager = Container::ContainerManager::Get<AdvertisementManager>();
    state.rewardedAds = manager ? manager->GetAdvertisement(AdvertisementPlaces::ReviveOffer) : nullptr;
    auto advert = state.rewardedAds;
    if (!advert) return;
    advert->OnAdLoaded = [] {
        Invoke(State().onLoaded);
        State().isReady = true;
    };
    advert->OnAdFailedToLoad = [](const AdronaError&) {
        Invoke(State().onFailed);
        // A video that did not load is routine (no fill, no network): not an error line.
        engine::Log::Warning("RewardedVideoHolder: OnAdFailedToLoad");
    };
    advert->OnAdClosed = [] {
        // The flag drops before the handler runs, so a handler that requests the next video does
        // not have that request's result overwritten afterwards.
        State().isReady = false;
        Invoke(State().onClose);
    };
    advert->OnAdRewarded = [](const AdronaPlacement&) {
        State().isReady = false;
        Invoke(State().onRewarded);
    };
    advert->RequestAd();
}

void RewardedVideoHolder::Show() {
    DebugGUI::DebugGUIText() += "\nshowVideo";
    auto advert = State().rewardedAds;
    if (!advert) return;
    // Cleared before the advert is shown, so callbacks raised during Show already see IsReady
    // answer false.
    State().isReady = false;
    advert->Show();
}

// The cached advert, its bindings and the ready flag stay; a report that arrives later finds an
// empty handler, which Invoke skips.
void RewardedVideoHolder::Reset() {
    auto& state = State();
    state.onLoaded = nullptr;
    state.onFailed = nullptr;
    state.onRewarded = nullptr;
    state.onClose = nullptr;
}

}  // namespace Tessary::Application

#pragma once

#include "application/advertisement/AdvertisementBase.h"

#include <functional>
#include <memory>

namespace Tessary::Application {

// A process-wide keeper of the rewarded video for screens that want plain callbacks: requests
// the ReviveOffer advert, tracks whether it is ready and forwards its reports. Static state
// (ProcessState::Reset clears it); main thread only.
class RewardedVideoHolder {
public:
    static std::function<void()>& OnLoaded();
    static std::function<void()>& OnFailed();
    static std::function<void()>& OnRewarded();
    static std::function<void()>& OnClose();
    // The cached ReviveOffer advert, or null.
    static std::shared_ptr<AdvertisementBase>& rewardedAds();
    // A video is loaded and not yet shown.
    static bool IsReady();

    // Takes and caches the ReviveOffer advert of the registered manager, binds its callbacks and
    // asks it to load; gives up when there is no manager or no such advert.
    static void RequestVideo();
    // Shows the cached advert (nothing without one).
    static void Show();
    // Clears the four callbacks.
    static void Reset();
};

}  // namespace Tessary::Application

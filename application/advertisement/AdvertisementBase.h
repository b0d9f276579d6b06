#pragma once

#include "application/advertisement/AdronaError.h"
#include "application/advertisement/AdronaPlacement.h"
#include "foundation/database/records/AdvertisementTypes.h"
#include "application/advertisement/IAdvertisementProvider.h"
#include "engine/core/Signal.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tessary::Application {

// The system's side of one advert unit of the provider: forwards a screen's requests (load, show,
// hide) to the provider and turns the provider's reports into one-shot callbacks, each run at
// most once per setting and then cleared. Owns its provider unit and its subscriptions; lives as
// long as the AdvertisementManager. Main thread only.
class AdvertisementBase {
public:
    // Seconds a provider binding may give a load; offered to bindings, applied by none here.
    static constexpr double LOADING_TIMEOUT = 7.0;
    // The provider's setting for non-personalised adverts.
    static constexpr const char* NON_PERSONILIZED_ADS_KEY = "npa";
    static constexpr const char* NON_PERSONILIZED_ADS_VALUE = "1";

    virtual ~AdvertisementBase();
    AdvertisementBase(const AdvertisementBase&) = delete;
    AdvertisementBase& operator=(const AdvertisementBase&) = delete;

    // One-shot callbacks a screen sets; empty until set, cleared after they run.
    std::function<void()> OnAdLoaded;
    std::function<void(const AdronaError&)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdStarted;
    std::function<void()> OnAdClosed;
    std::function<void(const AdronaPlacement&)> OnAdRewarded;
    std::function<void()> OnAdCompleted;

    // Subscriptions the advert holds until Dispose.
    std::vector<engine::ScopedConnection> disposable;

    AdvertisementTypes AdType() const { return adType; }

    // Shows the loaded advert.
    virtual void Show() = 0;
    // Takes the advert down.
    virtual void Hide() = 0;
    // Asks the provider for an advert; the answer comes through the callbacks.
    virtual void RequestAd() = 0;
    // Ends the subscriptions, then clears all seven callbacks.
    virtual void Dispose();

    // The provider's reports (the binding calls these on the main thread).
    void HandlAdsLoaded(const std::string& message);
    void HandleOnAdFailedToLoad(const std::string& message, const AdronaError& error);
    void HandleOnAdOpened();
    void HandleAdsStarted();
    void HandleOnAdClosed();
    void HandleAdsRewarded(const AdronaPlacement& placement);
    void HandleAdsCompleted();

protected:
    explicit AdvertisementBase(AdvertisementTypes type) : adType(type) {}

    // The reports of a unit bound to this object's handlers.
    AdvertisementReports Reports();

    // Runs `callback` once, if set, leaving it empty (a callback may set a new one while it runs).
    template <typename Callback, typename... Args>
    static void Fire(Callback& callback, const Args&... args) {
        if (!callback) return;
        auto once = std::exchange(callback, nullptr);
        once(args...);
    }

    std::unique_ptr<IAdvertisementUnit> unit;

private:
    AdvertisementTypes adType;
};

}  // namespace Tessary::Application

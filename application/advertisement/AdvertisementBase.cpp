/*
 * Passes an advert's provider reports on to the callbacks its user has set. Reports builds the
 * functions given to the provider unit; each calls a Handle method, which fires the matching OnAd
 * callback. A banner also connects two of these handlers directly to the AdronaEvents signals.
 */
#include "application/advertisement/AdvertisementBase.h"

namespace Tessary::Application {

AdvertisementBase::~AdvertisementBase() = default;

// Drops the signal connections first, then empties the callbacks, which also releases whatever
// they captured. The provider unit is not touched here.
void AdvertisementBase::Dispose() {
    disposable.clear();
    OnAdLoaded = nullptr;
    OnAdFailedToLoad = nullptr;
    OnAdOpening = nullptr;
    OnAdStarted = nullptr;
    OnAdClosed = nullptr;
    OnAdRewarded = nullptr;
    OnAdCompleted = nullptr;
}

// The message is dropped, but the parameter must stay: AdvertisementBanner connects this method to
// a signal that carries one.
void AdvertisementBase::HandlAdsLoaded(const std::string&) { Fire(OnAdLoaded); }

void AdvertisementBase::HandleOnAdFailedToLoad(const std::string&, const AdronaError& error) {
    Fire(OnAdFailedToLoad, error);
}

void AdvertisementBase::HandleOnAdOpened() { Fire(OnAdOpening); }

void AdvertisementBase::HandleAdsStarted() { Fire(OnAdStarted); }

void AdvertisementBase::HandleOnAdClosed() { Fire(OnAdClosed); }

void AdvertisementBase::HandleAdsRewarded(const AdronaPlacement& placement) { Fire(OnAdRewarded, placement); }

void AdvertisementBase::HandleAdsCompleted() { Fire(OnAdCompleted); }

AdvertisementReports AdvertisementBase::Reports() {
    // The unit that holds these lives inside this object, so the handlers never outlive it.
    AdvertisementReports reports;
    reports.loaded = [this](const std::string& message) { HandlAdsLoaded(message); };
    reports.failedToLoad = [this](const std::string& message, const AdronaError& error) {
        HandleOnAdFailedToLoad(message, error);
    };
    reports.opened = [this] { HandleOnAdOpened(); };
    reports.started = [this] { HandleAdsStarted(); };
    reports.closed = [this] { HandleOnAdClosed(); };
    reports.rewarded = [this](const AdronaPlacement& placement) { HandleAdsRewarded(placement); };
    reports.completed = [this] { HandleAdsCompleted(); };
    return reports;
}

}  // namespace Tessary::Application

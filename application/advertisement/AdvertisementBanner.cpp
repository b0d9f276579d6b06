/*
 * Connects a banner advert to its provider unit and to the consent-view signals; both paths end in
 * the base class's handlers.
 */
#include "application/advertisement/AdvertisementBanner.h"

#include "application/advertisement/AdronaEvents.h"

namespace Tessary::Application {

AdvertisementBanner::AdvertisementBanner(std::shared_ptr<Data::Records::AdvertisementRecord> record, IAdvertisementProvider& provider)
    : AdvertisementBase(AdvertisementTypes::Banner), record(std::move(record)) {
    // `this->` is needed: the parameter of the same name has already been moved from and is null.
    unit = provider.CreateUnit(*this->record, Reports());
    // The connections are kept in `disposable`, so Dispose ends them.
    disposable.emplace_back(AdronaEvents::onConsentViewDidLoadSuccessEvent().Add(this, &AdvertisementBanner::HandlAdsLoaded));
    disposable.emplace_back(
        AdronaEvents::onConsentViewDidFailToLoadWithErrorEvent().Add(this, &AdvertisementBanner::HandleOnAdFailedToLoad));
}

void AdvertisementBanner::Show() {
    if (unit) unit->Show();
}

void AdvertisementBanner::Hide() {
    if (unit) unit->Hide();
}

void AdvertisementBanner::RequestAd() {
    if (unit) unit->Load();
}

}  // namespace Tessary::Application

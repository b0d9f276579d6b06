/*
 * Ties one rewarded video row to a provider unit and turns its availability reports into the load
 * callbacks.
 */
#include "application/advertisement/AdvertisementVideo.h"

namespace Tessary::Application {

AdvertisementVideo::AdvertisementVideo(std::shared_ptr<Data::Records::AdvertisementRecord> record, IAdvertisementProvider& provider)
    : AdvertisementBase(AdvertisementTypes::Video), record(std::move(record)) {
    auto reports = Reports();
    // Capturing this is enough: the advert owns the unit, and destroying a unit cancels its
    // reports.
    reports.rewardedVideoAvailabilityChanged = [this](bool available) { RewardedVideoAvailabilityChangedEvent(available); };
    unit = provider.CreateUnit(*this->record, std::move(reports));
}

void AdvertisementVideo::Show() {
    if (unit) unit->Show();
}

void AdvertisementVideo::Hide() {
    if (unit) unit->Hide();
}

void AdvertisementVideo::RequestAd() {
    if (unit) unit->Load();
}

// Only the callback that runs is cleared; the opposite one stays set for a later report.
void AdvertisementVideo::RewardedVideoAvailabilityChangedEvent(bool available) {
    if (available)
        Fire(OnAdLoaded);
    else
        Fire(OnAdFailedToLoad, AdronaError{});
}

}  // namespace Tessary::Application

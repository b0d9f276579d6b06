/*
 * Ties one interstitial row to a provider unit and passes load, show and hide straight on to it.
 */
#include "application/advertisement/AdvertisementInterstitial.h"

namespace Tessary::Application {

AdvertisementInterstitial::AdvertisementInterstitial(std::shared_ptr<Data::Records::AdvertisementRecord> record,
                                                     IAdvertisementProvider& provider)
    : AdvertisementBase(AdvertisementTypes::Interstitial), record(std::move(record)) {
    // Reads the member, because the parameter of the same name was moved from and is null by now.
    unit = provider.CreateUnit(*this->record, Reports());
}

void AdvertisementInterstitial::Show() {
    if (unit) unit->Show();
}

void AdvertisementInterstitial::Hide() {
    if (unit) unit->Hide();
}

void AdvertisementInterstitial::RequestAd() {
    if (unit) unit->Load();
}

}  // namespace Tessary::Application

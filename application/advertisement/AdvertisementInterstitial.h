#pragma once

#include "application/advertisement/AdvertisementBase.h"
#include "foundation/database/records/AdvertisementRecord.h"

#include <memory>

namespace Tessary::Application {

// A full-screen advert shown between screens. Holds its record and its provider unit; main
// thread only.
class AdvertisementInterstitial : public AdvertisementBase {
public:
    AdvertisementInterstitial(std::shared_ptr<Data::Records::AdvertisementRecord> record, IAdvertisementProvider& provider);

    void Show() override;
    void Hide() override;
    void RequestAd() override;

    const std::shared_ptr<Data::Records::AdvertisementRecord>& Record() const { return record; }

    // Kept for screens that track the load themselves; nothing here reads it.
    bool isLoaded = false;

private:
    std::shared_ptr<Data::Records::AdvertisementRecord> record;
};

}  // namespace Tessary::Application

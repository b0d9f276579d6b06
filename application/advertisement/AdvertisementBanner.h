#pragma once

#include "application/advertisement/AdvertisementBase.h"
#include "foundation/database/records/AdvertisementRecord.h"

#include <memory>

namespace Tessary::Application {

// A banner advert. Also hears the provider's consent-view reports as its loaded and failed
// reports. Holds its record and its provider unit; main thread only.
class AdvertisementBanner : public AdvertisementBase {
public:
    AdvertisementBanner(std::shared_ptr<Data::Records::AdvertisementRecord> record, IAdvertisementProvider& provider);

    void Show() override;
    void Hide() override;
    void RequestAd() override;

    const std::shared_ptr<Data::Records::AdvertisementRecord>& Record() const { return record; }

private:
    std::shared_ptr<Data::Records::AdvertisementRecord> record;
};

}  // namespace Tessary::Application

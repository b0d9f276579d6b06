#pragma once

#include "application/advertisement/AdvertisementBase.h"
#include "foundation/database/records/AdvertisementRecord.h"

#include <memory>

namespace Tessary::Application {

// A rewarded video: loading is answered by the provider's availability report, showing ends in
// the reward. Holds its record and its provider unit; main thread only.
class AdvertisementVideo : public AdvertisementBase {
public:
    AdvertisementVideo(std::shared_ptr<Data::Records::AdvertisementRecord> record, IAdvertisementProvider& provider);

    void Show() override;
    void Hide() override;
    void RequestAd() override;

    // The provider's availability report: true runs OnAdLoaded once, false runs
    // OnAdFailedToLoad once with an empty error.
    void RewardedVideoAvailabilityChangedEvent(bool available);

    const std::shared_ptr<Data::Records::AdvertisementRecord>& Record() const { return record; }

private:
    std::shared_ptr<Data::Records::AdvertisementRecord> record;
};

}  // namespace Tessary::Application

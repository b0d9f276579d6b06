#pragma once

#include "application/advertisement/AdronaError.h"
#include "application/advertisement/AdronaPlacement.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Data::Records {
class AdvertisementRecord;
}

namespace Tessary::Application {

// Where a unit of the advertising provider sends its reports. Each is called on the main thread,
// never from inside the request that caused it; an empty one is skipped.
struct AdvertisementReports {
    std::function<void(const std::string& message)> loaded;
    std::function<void(const std::string& message, const AdronaError& error)> failedToLoad;
    std::function<void()> opened;
    std::function<void()> started;
    std::function<void()> closed;
    std::function<void(const AdronaPlacement& placement)> rewarded;
    std::function<void()> completed;
    // Rewarded videos only: whether a video can be shown now.
    std::function<void(bool available)> rewardedVideoAvailabilityChanged;
};

// One advert unit of the provider, bound to one advert object. Destroying it cancels every report
// still to come and takes down what it shows. Main thread only.
class IAdvertisementUnit {
public:
    virtual ~IAdvertisementUnit() = default;
    // Fetches an advert for the unit; answered by loaded or failedToLoad (banners and
    // interstitials) or by rewardedVideoAvailabilityChanged (videos).
    virtual void Load() = 0;
    // Shows the fetched advert.
    virtual void Show() = 0;
    // Takes a shown banner down.
    virtual void Hide() = 0;
};

// The advertising provider as the advert objects need it. Main thread only.
class IAdvertisementProvider {
public:
    virtual ~IAdvertisementProvider() = default;
    // Starts the provider with the application key and its settings (the non-personalised
    // adverts setting among them).
    virtual void Initialize(const std::string& appKey, const std::map<std::string, std::string>& settings) = 0;
    // Binds the unit of `record` (its adsId, type and size) to the reports of one advert object.
    virtual std::unique_ptr<IAdvertisementUnit> CreateUnit(const Data::Records::AdvertisementRecord& record, AdvertisementReports reports) = 0;
};

}  // namespace Tessary::Application

#pragma once

#include "application/advertisement/AdvertisementBase.h"
#include "foundation/database/records/AdvertisementPlaces.h"
#include "foundation/database/records/AdvertisementRecord.h"
#include "application/advertisement/IAdvertisementProvider.h"
#include "foundation/container/IContainerItem.h"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Tessary::Application {

// The advert service: one advert object per Android row of the content table, handed out by
// place, and the counter of games towards the doubled-coins offer. Owns the adverts and the
// provider; registered by start-up and kept until the container is cleared. Main thread only.
class AdvertisementManager : public Container::IContainerItem {
public:
    static constexpr int GAMES_FOR_MAX_COEFFICIENT = 3;
    // The key of the integer counter in the persistent key-value store.
    static constexpr const char* DOUBLE_COINS_COUNTER_KEY = "DoubleCoins";
    // The provider's application key (8 lowercase hexadecimal characters); a setting.
    static std::string& APP_ID();

    // Starts the counter when the store has none, starts the provider (the local one made from
    // its settings when none is given) and creates the adverts of the Android rows: banners, then
    // interstitials, then videos.
    explicit AdvertisementManager(std::shared_ptr<IAdvertisementProvider> provider = nullptr);
    // Builds from the given rows instead of the content database.
    AdvertisementManager(const std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>>& rows,
                         std::shared_ptr<IAdvertisementProvider> provider);

    // The advert of `place`, or null (with a warning) when the table has none for it.
    std::shared_ptr<AdvertisementBase> GetAdvertisement(AdvertisementPlaces place);
    // Hides every advert.
    void HideAll();

    // Whether screens may ask for the Every3rdDeath and DefaultBanner adverts (false until set).
    bool IsAvailable() const { return isAvailable; }
    void SetIsAvailable(bool value) { isAvailable = value; }

    // The counter has reached GAMES_FOR_MAX_COEFFICIENT.
    bool IsMaxCoefficient() const;
    void ResetCoefficientCounter();
    void IncreaseCoefficientCounter();
    // Notes the time of the interstitial just shown.
    void OnInterstitialShowen();

    // Real seconds since start-up when the last interstitial was shown.
    float lastInterstitialShowTime = 0.0f;

    std::type_index ItemType() const override { return typeid(AdvertisementManager); }
    // The adverts live as long as the manager; nothing to end here.
    void Dispose() override {}

    const std::shared_ptr<IAdvertisementProvider>& Provider() const { return provider; }

private:
    void Build(const std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>>& rows);

    std::shared_ptr<IAdvertisementProvider> provider;
    std::map<AdvertisementPlaces, std::shared_ptr<AdvertisementBase>> ads;
    bool isAvailable = false;
};

}  // namespace Tessary::Application

/*
 * Builds the adverts once, at construction, from the content rows and then hands them out by
 * place. Construction settles the provider, seeds the stored counter, starts the provider and only
 * then creates the units, so the application key has to be set beforehand. The games counter lives
 * in the key-value store rather than in the object, so each query or change goes through the
 * store.
 */
#include "application/advertisement/AdvertisementManager.h"

#include "application/advertisement/AdvertisementBanner.h"
#include "application/advertisement/AdvertisementInterstitial.h"
#include "application/advertisement/AdvertisementVideo.h"
#include "application/advertisement/LocalAdvertisementProvider.h"
#include "engine/core/Log.h"
#include "foundation/database/Database.h"
#include "foundation/database/records/AdvertisementsTable.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Time.h"
#include "foundation/serialization/SaverAndLoader.h"

namespace Tessary::Application {
namespace {

using Common::Serialization::SaverAndLoader;

// Gives an empty list when there is no database or no such table; the manager then holds no
// adverts and each lookup warns and returns null.
std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>> DatabaseRows() {
    auto database = Vantel::KilnDatabase::Database::RuntimeInstance();
    auto table = database ? database->GetTable<Data::Records::AdvertisementRecord>() : nullptr;
    if (!table) return {};
    return table->Records();
}

std::shared_ptr<IAdvertisementProvider> OrLocal(std::shared_ptr<IAdvertisementProvider> provider) {
    return provider ? std::move(provider) : std::make_shared<LocalAdvertisementProvider>();
}

}  // namespace

// The hook is registered on the first call only, through the static initialiser, and empties the
// key on a process reset. The returned reference is writable, which is how the setting is made.
std::string& AdvertisementManager::APP_ID() {
    static std::string appId;
    static const bool hooked = [] {
        engine::ProcessState::AddResetHook("AdvertisementManager.APP_ID", [] { appId.clear(); });
        return true;
    }();
    (void)hooked;
    return appId;
}

AdvertisementManager::AdvertisementManager(std::shared_ptr<IAdvertisementProvider> provider)
    : provider(OrLocal(std::move(provider))) {
    Build(DatabaseRows());
}

AdvertisementManager::AdvertisementManager(const std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>>& rows,
                                           std::shared_ptr<IAdvertisementProvider> provider)
    : provider(OrLocal(std::move(provider))) {
    Build(rows);
}

void AdvertisementManager::Build(const std::vector<std::shared_ptr<Data::Records::AdvertisementRecord>>& rows) {
    // Written only when the key is absent, so a count left by an earlier run is kept.
    if (!SaverAndLoader::HasData(DOUBLE_COINS_COUNTER_KEY)) SaverAndLoader::Save(DOUBLE_COINS_COUNTER_KEY, 0);

    provider->Initialize(APP_ID(), {{AdvertisementBase::NON_PERSONILIZED_ADS_KEY, AdvertisementBase::NON_PERSONILIZED_ADS_VALUE}});

    // The advert is already constructed when this runs, so for a duplicate place its new unit is
    // created and then destroyed on return.
    auto add = [this](const std::shared_ptr<Data::Records::AdvertisementRecord>& row, std::shared_ptr<AdvertisementBase> advert) {
        if (ads.contains(row->advertisementPlace)) {
            engine::Log::Warning(engine::Format("Advertisement {0} has a second row; the first one is kept",
                                                Common::Serialization::EnumToString(row->advertisementPlace)));
            return;
        }
        ads.emplace(row->advertisementPlace, std::move(advert));
    };
    // The outer loop over types decides who wins a shared place: a banner row beats a video row
    // for the same place even if the video comes first in the table. Within one type the earlier
    // row wins.
    for (auto type : {AdvertisementTypes::Banner, AdvertisementTypes::Interstitial, AdvertisementTypes::Video}) {
        for (const auto& row : rows) {
            if (!row || row->runtimePlatform != Data::Records::RuntimePlatform::Android || row->advertisementType != type) continue;
            switch (type) {
                case AdvertisementTypes::Banner:
                    add(row, std::make_shared<AdvertisementBanner>(row, *provider));
                    break;
                case AdvertisementTypes::Interstitial:
                    add(row, std::make_shared<AdvertisementInterstitial>(row, *provider));
                    break;
                case AdvertisementTypes::Video:
                    add(row, std::make_shared<AdvertisementVideo>(row, *provider));
                    break;
            }
        }
    }
}

std::shared_ptr<AdvertisementBase> AdvertisementManager::GetAdvertisement(AdvertisementPlaces place) {
    auto it = ads.find(place);
    if (it == ads.end()) {
        engine::Log::Warning(engine::Format("Advertisement {0} not found in Dictionary", Common::Serialization::EnumToString(place)));
        return nullptr;
    }
    return it->second;
}

void AdvertisementManager::HideAll() {
    for (auto& [place, advert] : ads) advert->Hide();
}

// With a limit of 3, counts 0 to 2 give false and 3 gives true. Larger counts stay true until the
// counter is reset, since the increase has no upper bound.
bool AdvertisementManager::IsMaxCoefficient() const {
    return SaverAndLoader::Load(DOUBLE_COINS_COUNTER_KEY, 0) > GAMES_FOR_MAX_COEFFICIENT - 1;
}

void AdvertisementManager::ResetCoefficientCounter() { SaverAndLoader::Save(DOUBLE_COINS_COUNTER_KEY, 0); }

void AdvertisementManager::IncreaseCoefficientCounter() {
    SaverAndLoader::Save(DOUBLE_COINS_COUNTER_KEY, SaverAndLoader::Load(DOUBLE_COINS_COUNTER_KEY, 0) + 1);
}

void AdvertisementManager::OnInterstitialShowen() { lastInterstitialShowTime = static_cast<float>(engine::Time::RealNow()); }

}  // namespace Tessary::Application

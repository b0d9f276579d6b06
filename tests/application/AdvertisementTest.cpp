/*
 * Checks adverts from table rows through the manager and its provider to the callbacks a screen
 * sets. A recording provider stands in where only the calls matter, and the tests then feed
 * reports to the adverts by hand; the local provider is used where timing, on-screen objects and
 * touches matter. Callbacks are one-shot: a report clears the one it runs, so a test arms them
 * again for another round. Local reports arrive on later frames, so the tests step the runner
 * between a request and its effect. Provider settings are static and are set before the load or
 * show they affect.
 */
#include "application/advertisement/AdronaEvents.h"
#include "application/advertisement/AdvertisementBanner.h"
#include "application/advertisement/AdvertisementInterstitial.h"
#include "application/advertisement/AdvertisementManager.h"
#include "application/advertisement/AdvertisementVideo.h"
#include "application/advertisement/LocalAdvertisementProvider.h"
#include "application/advertisement/RewardedVideoHolder.h"
#include "application/developer/DebugGUI.h"
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tessary::Application;
using Data::Records::AdvertisementRecord;
using Data::Records::RuntimePlatform;
using Common::Serialization::SaverAndLoader;
using engine::LogLevel;

// Builds one table row. The 320 by 50 size goes on rows of all types, videos included.
std::shared_ptr<AdvertisementRecord> Row(RuntimePlatform platform, AdvertisementTypes type, AdvertisementPlaces place,
                                         std::string adsId) {
    auto row = std::make_shared<AdvertisementRecord>();
    row->runtimePlatform = platform;
    row->advertisementType = type;
    row->advertisementPlace = place;
    row->adsId = std::move(adsId);
    row->adSize = {320.0f, 50.0f};
    return row;
}

// One Android row for each of the three places, so every lookup by place in the tests using it
// finds an advert.
std::vector<std::shared_ptr<AdvertisementRecord>> AllThreePlaces() {
    return {Row(RuntimePlatform::Android, AdvertisementTypes::Video, AdvertisementPlaces::ReviveOffer, "video"),
            Row(RuntimePlatform::Android, AdvertisementTypes::Interstitial, AdvertisementPlaces::Every3rdDeath, "interstitial"),
            Row(RuntimePlatform::Android, AdvertisementTypes::Banner, AdvertisementPlaces::DefaultBanner, "banner")};
}

// A provider that records what the adverts ask of it and answers nothing.
class RecordingProvider : public IAdvertisementProvider {
public:
    // Writes each request into the owner's list as a verb and the row's id, such as "load video".
    // It holds the owner by reference, so the provider must outlive its units.
    struct Unit : IAdvertisementUnit {
        Unit(RecordingProvider& owner, std::string id) : owner(owner), id(std::move(id)) {}
        void Load() override { owner.calls.push_back("load " + id); }
        void Show() override { owner.calls.push_back("show " + id); }
        void Hide() override { owner.calls.push_back("hide " + id); }
        RecordingProvider& owner;
        std::string id;
    };
    // The key goes into the call list, where its order against the units shows; the settings are
    // kept apart for a comparison of their own.
    void Initialize(const std::string& appKey, const std::map<std::string, std::string>& settings) override {
        calls.push_back("initialize " + appKey);
        initSettings = settings;
    }
    // The reports argument is dropped, so no callback ever runs because of this provider.
    std::unique_ptr<IAdvertisementUnit> CreateUnit(const AdvertisementRecord& record, AdvertisementReports) override {
        calls.push_back("unit " + record.adsId);
        return std::make_unique<Unit>(*this, record.adsId);
    }
    std::vector<std::string> calls;
    std::map<std::string, std::string> initSettings;
};

class AdvertisementTest : public testsupport::EngineFixture {
protected:
    testsupport::TempDataFolder data;
};

TEST_F(AdvertisementTest, OnlyAndroidRowsMakeAdvertsBannersFirstOnePerPlace) {
    // Has to be set before the manager is built, because the constructor passes it to the provider
    // as the app key.
    AdvertisementManager::APP_ID() = "1a2b3c4d";
    auto provider = std::make_shared<RecordingProvider>();
    std::vector<std::shared_ptr<AdvertisementRecord>> rows{
        Row(RuntimePlatform::IPhonePlayer, AdvertisementTypes::Banner, AdvertisementPlaces::Every3rdDeath, "ios-banner"),
        Row(RuntimePlatform::Android, AdvertisementTypes::Video, AdvertisementPlaces::ReviveOffer, "video"),
        Row(RuntimePlatform::Android, AdvertisementTypes::Interstitial, AdvertisementPlaces::Every3rdDeath, "interstitial"),
        Row(RuntimePlatform::Android, AdvertisementTypes::Banner, AdvertisementPlaces::DefaultBanner, "banner"),
        Row(RuntimePlatform::Android, AdvertisementTypes::Banner, AdvertisementPlaces::DefaultBanner, "second-banner"),
    };
    AdvertisementManager manager(rows, provider);

    // Units are made by kind, not in row order: both banners, then the interstitial, then the
    // video. The five rows give four units, as the iOS row gives none.
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"initialize 1a2b3c4d", "unit banner", "unit second-banner",
                                                         "unit interstitial", "unit video"}));
    EXPECT_EQ(provider->initSettings, (std::map<std::string, std::string>{{"npa", "1"}}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "DefaultBanner"), 1) << "the duplicate row is reported";

    auto banner = manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner);
    // The first row names this place too, but as an iOS banner, so finding the interstitial shows
    // that the platform filter came first.
    auto interstitial = manager.GetAdvertisement(AdvertisementPlaces::Every3rdDeath);
    auto video = manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer);
    ASSERT_NE(std::dynamic_pointer_cast<AdvertisementBanner>(banner), nullptr);
    // The duplicate did get a unit, yet the place stays with the row that came first.
    EXPECT_EQ(std::dynamic_pointer_cast<AdvertisementBanner>(banner)->Record()->adsId, "banner");
    ASSERT_NE(std::dynamic_pointer_cast<AdvertisementInterstitial>(interstitial), nullptr);
    ASSERT_NE(std::dynamic_pointer_cast<AdvertisementVideo>(video), nullptr);
    EXPECT_EQ(banner->AdType(), AdvertisementTypes::Banner);
    EXPECT_EQ(interstitial->AdType(), AdvertisementTypes::Interstitial);
    EXPECT_EQ(video->AdType(), AdvertisementTypes::Video);

    // Drops the calls made during construction, so the next comparison sees just the requests
    // below.
    provider->calls.clear();
    video->RequestAd();
    interstitial->Show();
    manager.HideAll();
    // HideAll reaches all three adverts, including the video that was only loaded and the banner
    // that was never asked for anything.
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"load video", "show interstitial", "hide interstitial",
                                                         "hide video", "hide banner"}));
    EXPECT_FALSE(manager.IsAvailable());
    EXPECT_EQ(manager.ItemType(), std::type_index(typeid(AdvertisementManager)));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdvertisementTest, TheShippedTableGivesOneAdvertPerPlaceFromItsAndroidRows) {
    auto provider = std::make_shared<RecordingProvider>();
    // Built without rows, the manager takes them from the shipped table.
    AdvertisementManager manager(provider);
    EXPECT_EQ(provider->calls.size(), 4u) << "the initialisation and one unit per Android row";
    EXPECT_EQ(manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner)->AdType(), AdvertisementTypes::Banner);
    EXPECT_EQ(manager.GetAdvertisement(AdvertisementPlaces::Every3rdDeath)->AdType(), AdvertisementTypes::Interstitial);
    EXPECT_EQ(manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer)->AdType(), AdvertisementTypes::Video);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Errors(), 0);

    // The default provider is the local one.
    AdvertisementManager local;
    EXPECT_NE(std::dynamic_pointer_cast<LocalAdvertisementProvider>(local.Provider()), nullptr);
}

TEST_F(AdvertisementTest, APlaceWithoutAnAndroidRowGivesNothingAndAWarning) {
    std::vector<std::shared_ptr<AdvertisementRecord>> rows{
        Row(RuntimePlatform::IPhonePlayer, AdvertisementTypes::Banner, AdvertisementPlaces::DefaultBanner, "ios-banner")};
    AdvertisementManager manager(rows, std::make_shared<RecordingProvider>());
    EXPECT_EQ(manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner), nullptr);
    // Comparing the whole list also proves that there was no second warning.
    EXPECT_EQ(log.At(LogLevel::Warning), std::vector<std::string>{"Advertisement DefaultBanner not found in Dictionary"});
    EXPECT_EQ(log.Errors(), 0);
    manager.HideAll();  // nothing to hide
}

TEST_F(AdvertisementTest, TheDoubleCoinsCounterLivesInTheStore) {
    {
        AdvertisementManager manager({}, std::make_shared<RecordingProvider>());
        EXPECT_TRUE(SaverAndLoader::HasData("DoubleCoins"));
        // The default of -1 tells a missing entry from a stored 0, so the constructor must have
        // written the counter.
        EXPECT_EQ(SaverAndLoader::Load("DoubleCoins", -1), 0);
        std::vector<bool> max;
        for (int i = 0; i < 4; ++i) {
            // Asked before each increase, so the counter reads 0, 1, 2 and 3 in turn, and 3 is the
            // first value that counts as the maximum. The loop then leaves 4 in the store.
            max.push_back(manager.IsMaxCoefficient());
            manager.IncreaseCoefficientCounter();
        }
        EXPECT_EQ(max, (std::vector<bool>{false, false, false, true}));
        EXPECT_EQ(SaverAndLoader::Load("DoubleCoins", -1), 4);
    }
    // The first manager is gone by now, so the value can only come from the store.
    AdvertisementManager again({}, std::make_shared<RecordingProvider>());
    EXPECT_EQ(SaverAndLoader::Load("DoubleCoins", -1), 4) << "a stored counter is kept";
    // A counter of 4 still counts, so the maximum is a threshold and not an exact match.
    EXPECT_TRUE(again.IsMaxCoefficient());
    again.ResetCoefficientCounter();
    EXPECT_EQ(SaverAndLoader::Load("DoubleCoins", -1), 0);
    EXPECT_FALSE(again.IsMaxCoefficient());

    Runner().RunSeconds(2.0);
    again.OnInterstitialShowen();
    // The show time is taken from the engine's clock; the tolerance of 0.05 s is three frames at
    // 60 a second.
    EXPECT_NEAR(again.lastInterstitialShowTime, 2.0f, 0.05f);
}

// Counts every callback of one advert; the callbacks are set once.
struct CallbackCounts {
    int loaded = 0, failed = 0, opening = 0, started = 0, closed = 0, rewarded = 0, completed = 0;
    // The sequence across all kinds of report, which the separate counts cannot show.
    std::vector<std::string> order;
    // Sets all seven callbacks, replacing what was there. They capture this object, so it must
    // stay alive for as long as the advert may still report.
    void Arm(AdvertisementBase& ad) {
        ad.OnAdLoaded = [this] { ++loaded, order.push_back("loaded"); };
        ad.OnAdFailedToLoad = [this](const AdronaError&) { ++failed, order.push_back("failed"); };
        ad.OnAdOpening = [this] { ++opening, order.push_back("opening"); };
        ad.OnAdStarted = [this] { ++started, order.push_back("started"); };
        ad.OnAdClosed = [this] { ++closed, order.push_back("closed"); };
        ad.OnAdRewarded = [this](const AdronaPlacement&) { ++rewarded, order.push_back("rewarded"); };
        ad.OnAdCompleted = [this] { ++completed, order.push_back("completed"); };
    }
};

// True when none of the seven callbacks is set.
bool AllCleared(const AdvertisementBase& ad) {
    return !ad.OnAdLoaded && !ad.OnAdFailedToLoad && !ad.OnAdOpening && !ad.OnAdStarted && !ad.OnAdClosed &&
           !ad.OnAdRewarded && !ad.OnAdCompleted;
}

TEST_F(AdvertisementTest, EachReportRunsItsCallbackOnceAndClearsIt) {
    AdvertisementManager manager(AllThreePlaces(), std::make_shared<RecordingProvider>());
    auto banner = manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner);
    CallbackCounts counts;
    counts.Arm(*banner);
    // The second round repeats every report, but by then its callback has been cleared, so the
    // list below holds seven entries and not fourteen.
    for (int twice = 0; twice < 2; ++twice) {
        banner->HandlAdsLoaded("loaded");
        banner->HandleOnAdFailedToLoad("failed", AdronaError{});
        banner->HandleOnAdOpened();
        banner->HandleAdsStarted();
        banner->HandleAdsCompleted();
        banner->HandleAdsRewarded(AdronaPlacement{});
        banner->HandleOnAdClosed();
    }
    EXPECT_EQ(counts.order, (std::vector<std::string>{"loaded", "failed", "opening", "started", "completed", "rewarded", "closed"}));
    EXPECT_TRUE(AllCleared(*banner));

    // A callback may arm itself again from inside its own run.
    int reloads = 0;
    std::function<void()> again = [&] {
        ++reloads;
        // This works only if the advert clears the slot before running the callback; clearing it
        // afterwards would wipe the new one, and the second report would leave the count at 1.
        banner->OnAdLoaded = again;
    };
    banner->OnAdLoaded = again;
    banner->HandlAdsLoaded("");
    banner->HandlAdsLoaded("");
    EXPECT_EQ(reloads, 2);

    // The video's availability report stands for its load report.
    auto video = std::dynamic_pointer_cast<AdvertisementVideo>(manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer));
    CallbackCounts videoCounts;
    videoCounts.Arm(*video);
    // True stands for loaded and false for failed. Each is sent twice, and the repeat finds its
    // callback already cleared.
    video->RewardedVideoAvailabilityChangedEvent(true);
    video->RewardedVideoAvailabilityChangedEvent(true);
    video->RewardedVideoAvailabilityChangedEvent(false);
    video->RewardedVideoAvailabilityChangedEvent(false);
    EXPECT_EQ(videoCounts.order, (std::vector<std::string>{"loaded", "failed"}));
}

TEST_F(AdvertisementTest, DisposeEndsTheConsentSubscriptionsAndClearsTheCallbacks) {
    AdvertisementManager manager(AllThreePlaces(), std::make_shared<RecordingProvider>());
    auto banner = manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner);
    CallbackCounts counts;
    counts.Arm(*banner);
    // The consent events are static and reach the banner through its own subscription, where they
    // act as its load and failure reports.
    AdronaEvents::onConsentViewDidLoadSuccessEvent().Raise("consent");
    AdronaEvents::onConsentViewDidFailToLoadWithErrorEvent().Raise("consent", AdronaError{});
    EXPECT_EQ(counts.order, (std::vector<std::string>{"loaded", "failed"}));

    // Armed afresh, so that Dispose has all seven callbacks to clear.
    counts.Arm(*banner);
    banner->Dispose();
    EXPECT_TRUE(AllCleared(*banner));
    // The interstitial and the video are still alive here, so a count of zero also shows that they
    // hold no subscription to these events.
    EXPECT_EQ(AdronaEvents::onConsentViewDidLoadSuccessEvent().Count(), 0u);
    EXPECT_EQ(AdronaEvents::onConsentViewDidFailToLoadWithErrorEvent().Count(), 0u);
    counts.Arm(*banner);
    AdronaEvents::onConsentViewDidLoadSuccessEvent().Raise("consent");
    // The one load is from the first raise. The callback is armed again, but the disposed banner
    // no longer hears the event.
    EXPECT_EQ(counts.loaded, 1);
}

// The local provider, per kind of advert and setting: what a screen hears and when.
struct LocalCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    AdvertisementPlaces place;
    LocalAdvertisementSettings settings;
    // Whether the advert is shown after its load was asked for, even if that load failed.
    bool show;
    // Every report expected over the whole run, in order.
    std::vector<std::string> heard;
};

// The fixture already derives from the test class, so the parameter comes in through the interface
// instead of a second test base.
class LocalProviderTable : public AdvertisementTest, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(LocalProviderTable, ReportsComeOnLaterFramesExactlyOnce) {
    const auto& c = GetParam();
    LocalAdvertisementProvider::Settings() = c.settings;
    AdvertisementManager manager(AllThreePlaces(), nullptr);
    auto ad = manager.GetAdvertisement(c.place);
    ASSERT_NE(ad, nullptr);

    CallbackCounts counts;
    counts.Arm(*ad);
    ad->RequestAd();
    EXPECT_TRUE(counts.order.empty()) << "never from inside the request";
    // Gives the load time to report before anything is shown.
    Runner().RunFrames(2);
    if (c.show) {
        ad->Show();
        // The single entry is the load's own report, loaded or failed; whatever Show leads to must
        // wait for a later frame.
        EXPECT_EQ(counts.order.size(), 1u) << "never from inside the request";
    }
    // Runs half a second past the video's length: the case with 2.0 s runs for 2.5 s, enough for
    // its reward and close.
    Runner().RunSeconds(c.settings.rewardedVideoSeconds + 0.5);
    EXPECT_EQ(counts.order, c.heard) << c.name;

    // Everything heard was cleared; a report that comes again reaches nobody.
    counts.order.clear();
    // The same requests go through once more, this time with no callbacks set.
    ad->RequestAd();
    if (c.show) ad->Show();
    Runner().RunSeconds(c.settings.rewardedVideoSeconds + 0.5);
    EXPECT_TRUE(counts.order.empty());
    EXPECT_EQ(log.Errors(), 0);
}

// Takes the values in the order of the settings' fields; the length matters to videos alone, so
// other cases leave it at 1 s.
LocalAdvertisementSettings Settings(bool available, bool fill, double seconds = 1.0) { return {available, fill, seconds}; }

// A shown banner reports nothing beyond its load. The interstitial has no closed report because
// nobody presses its close button here, while the video closes by itself after paying. In
// video_no_fill the advert is shown despite the failed load, and that adds no report.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LocalProviderTable,
    ::testing::Values(
        LocalCase{"banner_fills", AdvertisementPlaces::DefaultBanner, Settings(true, true), true, {"loaded"}},
        LocalCase{"banner_no_fill", AdvertisementPlaces::DefaultBanner, Settings(true, false), false, {"failed"}},
        LocalCase{"interstitial_opens", AdvertisementPlaces::Every3rdDeath, Settings(true, true), true,
                  {"loaded", "opening", "started"}},
        LocalCase{"interstitial_unavailable", AdvertisementPlaces::Every3rdDeath, Settings(false, true), false, {"failed"}},
        LocalCase{"video_pays_after_its_time", AdvertisementPlaces::ReviveOffer, Settings(true, true, 2.0), true,
                  {"loaded", "opening", "started", "completed", "rewarded", "closed"}},
        LocalCase{"video_no_fill", AdvertisementPlaces::ReviveOffer, Settings(true, false), true, {"failed"}},
        LocalCase{"video_unavailable", AdvertisementPlaces::ReviveOffer, Settings(false, false), false, {"failed"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementTest, TheRewardedVideoCompletesAfterTheSetRealTime) {
    LocalAdvertisementProvider::Settings().rewardedVideoSeconds = 3.0;
    AdvertisementManager manager(AllThreePlaces(), nullptr);
    auto video = manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer);
    video->RequestAd();
    Runner().RunFrames(2);
    int rewarded = 0;
    // Set after the load, since only the reward matters here.
    video->OnAdRewarded = [&](const AdronaPlacement&) { ++rewarded; };
    engine::Time::SetTimeScale(0.0);  // a paused game does not hold the video back
    video->Show();
    EXPECT_NE(engine::GameObject::Find("AdvertisementRewardedVideo"), nullptr);
    Runner().RunFrames(174);  // 2.9 s of real time; game time stands still
    EXPECT_EQ(rewarded, 0);
    EXPECT_NE(engine::GameObject::Find("AdvertisementRewardedVideo"), nullptr);
    // Together that makes 186 frames, or 3.1 s, just past the set 3 s.
    Runner().RunFrames(12);
    EXPECT_EQ(rewarded, 1);
    // The object goes a frame after the reward at the latest.
    Runner().Step();
    EXPECT_EQ(engine::GameObject::Find("AdvertisementRewardedVideo"), nullptr);

    // Shown again without a new load: nothing to show.
    video->Show();
    // One showing uses the load up, so the second Show ends in a warning and no new object.
    EXPECT_EQ(log.Count(LogLevel::Warning, "nothing is loaded"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdvertisementTest, ABannerComesDownOnHideAndAnUninitialisedProviderFails) {
    AdvertisementManager manager(AllThreePlaces(), nullptr);
    auto banner = manager.GetAdvertisement(AdvertisementPlaces::DefaultBanner);
    banner->RequestAd();
    Runner().Step();
    banner->Show();
    EXPECT_NE(engine::GameObject::Find("AdvertisementBanner"), nullptr);
    manager.HideAll();
    // The removal takes effect on the next frame, so the object is looked for after a step.
    Runner().Step();
    EXPECT_EQ(engine::GameObject::Find("AdvertisementBanner"), nullptr);
    banner->Show();  // still loaded: shown again
    EXPECT_NE(engine::GameObject::Find("AdvertisementBanner"), nullptr);

    // A provider outside any manager, on which Initialize was never called.
    LocalAdvertisementProvider provider;
    AdvertisementRecord record;
    std::string failure;
    AdvertisementReports reports;
    reports.failedToLoad = [&](const std::string& message, const AdronaError&) { failure = message; };
    // Creating a unit still works; the failure comes as a report after the load, not as an
    // exception or a null unit.
    auto unit = provider.CreateUnit(record, reports);
    unit->Load();
    Runner().Step();
    EXPECT_EQ(failure, "The advertising provider is not initialised");
}

TEST_F(AdvertisementTest, TheInterstitialCoversTheGameUntilThePlayerClosesIt) {
    AdvertisementManager manager(AllThreePlaces(), nullptr);
    auto interstitial = manager.GetAdvertisement(AdvertisementPlaces::Every3rdDeath);
    int gameClicks = 0;
    auto* canvas = engine::Widgets::MakeCanvas("Game");
    // The button fills a 1920 by 1080 area, so a click on it lands where the advert will be.
    auto* gameButton = engine::Widgets::MakeButton(canvas, "Play", "Play", {1920.0f, 1080.0f}, [&] { ++gameClicks; });

    CallbackCounts counts;
    counts.Arm(*interstitial);
    interstitial->RequestAd();
    Runner().Step();
    interstitial->Show();
    Runner().Step();
    auto* advert = engine::GameObject::Find("AdvertisementInterstitial");
    ASSERT_NE(advert, nullptr);
    EXPECT_EQ(advert->FindChild("Backdrop/Title")->GetComponent<engine::Text>()->GetText(), "Advertisement");

    engine::SimulatedInput::ClickOn(gameButton->GetGameObject());
    Runner().Step();
    // The game's button sits under the advert and is still active, so the click itself was sent
    // but did not get through.
    EXPECT_EQ(gameClicks, 0) << "the advert takes the touches";
    interstitial->Hide();  // a full-screen advert is not taken down from code
    Runner().Step();
    ASSERT_NE(engine::GameObject::Find("AdvertisementInterstitial"), nullptr);
    EXPECT_EQ(counts.closed, 0);

    engine::SimulatedInput::ClickOn(*advert->FindChild("Backdrop/CloseButton"));
    Runner().RunFrames(2);
    // The close button is what brings the closed report; the earlier Hide added nothing to the
    // list.
    EXPECT_EQ(counts.order, (std::vector<std::string>{"loaded", "opening", "started", "closed"}));
    EXPECT_EQ(engine::GameObject::Find("AdvertisementInterstitial"), nullptr);
    engine::SimulatedInput::ClickOn(gameButton->GetGameObject());
    Runner().Step();
    // The same click now gets through, which confirms that the advert alone was blocking it
    // before.
    EXPECT_EQ(gameClicks, 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdvertisementTest, TheRewardedVideoCountsDownToItsReward) {
    LocalAdvertisementProvider::Settings().rewardedVideoSeconds = 3.0;
    AdvertisementManager manager(AllThreePlaces(), nullptr);
    auto video = manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer);
    video->RequestAd();
    Runner().Step();
    video->Show();
    Runner().Step();
    auto* countdown = engine::GameObject::Find("AdvertisementRewardedVideo")->FindChild("Backdrop/Countdown");
    ASSERT_NE(countdown, nullptr);
    // A frame into the 3 s a little less is left, and it still reads as 3.
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->GetText(), "Reward in 3 s");
    Runner().RunFrames(90);
    // After 90 more frames about 1.5 s is left, which reads as 2.
    EXPECT_EQ(countdown->GetComponent<engine::Text>()->GetText(), "Reward in 2 s");
}

TEST_F(AdvertisementTest, AnAdvertDroppedWithReportsPendingHearsNothing) {
    LocalAdvertisementProvider::Settings().rewardedVideoSeconds = 0.5;
    int heard = 0;
    {
        // This scope ends with the video half a second from its reward, so manager and advert are
        // destroyed while reports are still due.
        AdvertisementManager manager(AllThreePlaces(), nullptr);
        auto video = manager.GetAdvertisement(AdvertisementPlaces::ReviveOffer);
        video->RequestAd();
        Runner().Step();
        video->OnAdRewarded = [&](const AdronaPlacement&) { ++heard; };
        video->Show();
    }
    // Twice the video's length, so a reward that survived the advert would have come by now.
    Runner().RunSeconds(1.0);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(engine::GameObject::Find("AdvertisementRewardedVideo"), nullptr);
}

TEST_F(AdvertisementTest, TheHolderTracksTheRewardedVideo) {
    LocalAdvertisementProvider::Settings().rewardedVideoSeconds = 1.0;
    // The holder has no manager of its own and finds this one through the container.
    Container::ContainerManager::Add<AdvertisementManager>(std::make_shared<AdvertisementManager>(AllThreePlaces(), nullptr));
    std::vector<std::string> heard;
    RewardedVideoHolder::OnLoaded() = [&] { heard.push_back("loaded"); };
    RewardedVideoHolder::OnRewarded() = [&] { heard.push_back("rewarded"); };
    RewardedVideoHolder::OnClose() = [&] { heard.push_back("closed"); };

    RewardedVideoHolder::RequestVideo();
    // Asking is not enough: the holder is ready only after the load report, one frame later.
    EXPECT_FALSE(RewardedVideoHolder::IsReady());
    Runner().Step();
    EXPECT_TRUE(RewardedVideoHolder::IsReady());
    RewardedVideoHolder::Show();
    // Showing uses up the readiness at once, before the video has finished.
    EXPECT_FALSE(RewardedVideoHolder::IsReady());
    Runner().RunSeconds(1.5);
    // The opening, started and completed reports are not passed on through these three callbacks.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "rewarded", "closed"}));
    EXPECT_EQ(DebugGUI::DebugGUIText(), "log: \nRequestVideo\nshowVideo");

    // The callbacks are static and capture locals of this test, so they are dropped before new
    // ones are set.
    RewardedVideoHolder::Reset();
    EXPECT_FALSE(RewardedVideoHolder::OnLoaded());
    EXPECT_FALSE(RewardedVideoHolder::OnClose());

    // A failed load is routine: a warning, never an error line.
    LocalAdvertisementProvider::Settings().fill = false;
    // The old manager is taken out first, so the holder's next request goes to a new one with
    // nothing loaded.
    Container::ContainerManager::Remove<AdvertisementManager>();
    Container::ContainerManager::Add<AdvertisementManager>(std::make_shared<AdvertisementManager>(AllThreePlaces(), nullptr));
    int failed = 0;
    RewardedVideoHolder::OnFailed() = [&] { ++failed; };
    RewardedVideoHolder::RequestVideo();
    Runner().Step();
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(RewardedVideoHolder::IsReady());
    EXPECT_EQ(log.Count(LogLevel::Warning, "RewardedVideoHolder: OnAdFailedToLoad"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdvertisementTest, TheHolderWithoutAManagerGivesUpQuietly) {
    RewardedVideoHolder::RequestVideo();
    RewardedVideoHolder::Show();
    // With no manager in the container there is no advert to give, and both calls above return
    // without an error.
    EXPECT_EQ(RewardedVideoHolder::rewardedAds(), nullptr);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

/*
 * Checks how the application manager loads, defaults and saves the settings and the player
 * account. Constructing a manager does the loading, so tests put texts in the store first, build a
 * manager, and then compare its live objects with the texts now stored. Some build a second
 * manager over the same store to stand for the next launch. Process-wide state is reset around
 * each test, while the store lives in a temporary data folder. Other tests cover currency changes
 * and their announcement, and that the token stays out of the store.
 */
#include "server/account/ApplicationManager.h"

#include "engine/core/ProcessState.h"
#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/events/EventHolder.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "server/GlobalEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Common::Economics::CurrencyCode;
using Common::Serialization::SaverAndLoader;
using Tessary::Application::ApplicationManager;
using Tessary::Application::GlobalEvents;

// Compared character for character, so member order and number format (1.0, not 1) are part of
// what is checked.
constexpr const char* FIRST_SETTINGS = R"({"Volume":1.0,"IsMusicOn":true,"IsSoundsOn":true})";
// A new account starts as "Guest" with 1000 coins on level 1. The $type member names the class of
// each currency, which lets the list be read back with the right types.
constexpr const char* FIRST_ACCOUNT =
    R"({"Authenticated":false,"PlayerId":0,"IsGuest":false,"Email":null,"NetworkId":0,"PlayerName":"Guest",)"
    R"("Currencies":[{"CurrencyCode":"coins","Current":1000.0,"$type":"Common.Economics.SoftCurrency"}],)"
    R"("Purchases":null,"currentLevel":1})";

class ApplicationManagerTest : public ::testing::Test {
protected:
    // Runs after the members below are built, and the reset in the destructor runs before they go,
    // so the data folder and log capture surround both.
    ApplicationManagerTest() { engine::ProcessState::Reset(); }
    ~ApplicationManagerTest() override { engine::ProcessState::Reset(); }

    // The fallback text tells a key that was never written from one whose stored text is wrong.
    std::string Stored(const char* key) { return SaverAndLoader::Load(key, std::string("<absent>")); }

    testsupport::TempDataFolder data;
    testsupport::LogCapture log;
};

TEST_F(ApplicationManagerTest, FirstLaunchStoresTheDefaultTexts) {
    ApplicationManager manager;
    EXPECT_EQ(Stored("Settings"), FIRST_SETTINGS);
    EXPECT_EQ(Stored("Account"), FIRST_ACCOUNT);
    EXPECT_FALSE(manager.GlobalSettings()->versionAndroid.has_value());
    EXPECT_EQ(manager.PlayerAccount()->PlayerName(), "Guest");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(ApplicationManagerTest, StoredSettingsAndAccountAreReadBack) {
    // Has to happen before the manager is built, because the constructor is what reads the store.
    SaverAndLoader::Save("Settings", R"({"Volume":0.25,"IsMusicOn":false,"IsSoundsOn":true})");
    SaverAndLoader::Save("Account",
                         R"({"Authenticated":true,"PlayerId":7,"PlayerName":"Ann","Currencies":[)"
                         R"({"CurrencyCode":"coins","Current":50.0,"$type":"Common.Economics.SoftCurrency"},)"
                         R"({"CurrencyCode":"RM","Current":3.0,"$type":"Common.Economics.RealMoneyCurrency"}],)"
                         R"("currentLevel":4})");
    ApplicationManager manager;
    EXPECT_FLOAT_EQ(manager.ApplicationSettings()->Volume, 0.25f);
    EXPECT_FALSE(manager.ApplicationSettings()->IsMusicOn);
    auto account = manager.PlayerAccount();
    EXPECT_TRUE(account->Authenticated);
    EXPECT_EQ(account->PlayerId(), 7);
    EXPECT_EQ(account->CurrentLevel(), 4u);
    ASSERT_EQ(account->Currencies()->size(), 2u);
    EXPECT_FLOAT_EQ(account->Currencies()->at(0)->Current(), 50.0f);
    // The second entry comes back as real money, so both the order of the list and the kind of
    // each currency survive loading.
    EXPECT_EQ(account->Currencies()->at(1)->CurrencyCode(), CurrencyCode::RM);
    // The settings were there, so they are not written again; the account always is.
    EXPECT_EQ(Stored("Settings"), R"({"Volume":0.25,"IsMusicOn":false,"IsSoundsOn":true})");
}

TEST_F(ApplicationManagerTest, ChangedSettingsSurviveANewManager) {
    {
        ApplicationManager first;
        first.ApplicationSettings()->IsSoundsOn = false;
        first.SaveApplicationSettings();
    }
    ApplicationManager second;
    EXPECT_FALSE(second.ApplicationSettings()->IsSoundsOn);
}

// The choice is made before construction and overrides the live value without being saved. Sounds
// are stored as off, so the pass with true shows the override and the stored text still says
// false.
TEST_F(ApplicationManagerTest, AStartUpSoundChoiceSetsTheLiveSettingOnlyWhileStoredOnesStay) {
    {
        ApplicationManager stored;
        stored.ApplicationSettings()->IsSoundsOn = false;
        stored.SaveApplicationSettings();
    }
    for (bool choice : {true, false}) {
        ApplicationManager::StartUpSoundsOn() = choice;
        ApplicationManager manager;
        EXPECT_EQ(manager.ApplicationSettings()->IsSoundsOn, choice);
        EXPECT_EQ(Stored("Settings"), R"({"Volume":1.0,"IsMusicOn":true,"IsSoundsOn":false})");
    }
    // Drops the choice but not the stored texts, so the next manager goes back to the stored
    // value, off.
    engine::ProcessState::Reset();
    EXPECT_FALSE(ApplicationManager::StartUpSoundsOn().has_value());
    EXPECT_FALSE(ApplicationManager().ApplicationSettings()->IsSoundsOn);
}

struct CorruptCase {
    const char* key;
    const char* text;
};

// Reuses the fixture and adds one damaged key per case, so the other key is absent and takes its
// normal first-launch path.
class CorruptStoreTest : public ApplicationManagerTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptStoreTest, StartsFromDefaultsWithOneErrorLine) {
    SaverAndLoader::Save(GetParam().key, GetParam().text);
    ApplicationManager manager;
    EXPECT_EQ(log.Errors(), 1);
    // Together with the total of one, this shows that the single error line names the damaged key.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, GetParam().key), 1);
    EXPECT_EQ(Stored("Settings"), FIRST_SETTINGS);
    EXPECT_EQ(Stored("Account"), FIRST_ACCOUNT);
    EXPECT_EQ(manager.PlayerAccount()->PlayerName(), "Guest");
}

// Covers text cut off midway, a value of the wrong type, a bare null and text that is no JSON at
// all. Each must be replaced by the defaults, not loaded in part.
INSTANTIATE_TEST_SUITE_P(Table, CorruptStoreTest,
                         ::testing::Values(CorruptCase{"Account", "{\"PlayerId\":"},
                                           CorruptCase{"Account", "{\"PlayerId\":\"seven\"}"},
                                           CorruptCase{"Account", "null"},
                                           CorruptCase{"Settings", "not json"},
                                           CorruptCase{"Settings", "{\"Volume\":true}"}));

TEST_F(ApplicationManagerTest, TheTokenIsNeverStored) {
    ApplicationManager manager;
    manager.PlayerAccount()->Token = "secret-token";
    manager.PlayerAccount()->Authenticated = true;
    manager.SavePlayerAccount();
    EXPECT_EQ(Stored("Account").find("secret-token"), std::string::npos);
    // Even the member name must be absent, so the stored text does not hint that a token existed.
    EXPECT_EQ(Stored("Account").find("Token"), std::string::npos);
}

// A currency not yet in the list is appended; one already there is changed in place. Either way
// the balance listeners hear of it once.
TEST_F(ApplicationManagerTest, SetCurrencyAddsOrUpdatesAndAnnounces) {
    ApplicationManager manager;
    auto account = manager.PlayerAccount();
    std::vector<std::shared_ptr<Common::Economics::ICurrency>> announced;
    auto& bus = Common::EventsSystem::EventHolder<GlobalEvents>::Dispatcher();
    bus.AddListener<GlobalEvents::BalanceChanged>(
        [&](std::shared_ptr<Common::Economics::ICurrency> c) { announced.push_back(c); });

    account->SetCurrency(CurrencyCode::RM, 5);
    ASSERT_EQ(account->Currencies()->size(), 2u);
    // Index 1, since the default account already holds coins at index 0.
    auto rm = account->Currencies()->at(1);
    EXPECT_NE(std::dynamic_pointer_cast<Common::Economics::RealMoneyCurrency>(rm), nullptr);
    EXPECT_FLOAT_EQ(rm->Current(), 5.0f);

    // Zero is an ordinary balance: the entry stays in the list and the change is announced.
    account->SetCurrency(CurrencyCode::coins, 0);
    EXPECT_EQ(account->Currencies()->size(), 2u);
    EXPECT_FLOAT_EQ(account->Currencies()->at(0)->Current(), 0.0f);

    ASSERT_EQ(announced.size(), 2u);
    // Compares pointers, so listeners must receive the very object held by the account, not a
    // copy.
    EXPECT_EQ(announced[0], rm);
    EXPECT_EQ(announced[1], account->Currencies()->at(0));

    // A code without a currency must throw before anything changes; the two sizes below confirm
    // that neither the list nor the listeners were touched.
    EXPECT_THROW(account->SetCurrency(static_cast<CurrencyCode>(7), 1), std::out_of_range);
    EXPECT_EQ(account->Currencies()->size(), 2u);
    EXPECT_EQ(announced.size(), 2u);
}

// Changing the account alters memory only. Whoever wants a change kept has to call
// SavePlayerAccount.
TEST_F(ApplicationManagerTest, LaterAccountChangesAreNotStoredByThemselves) {
    ApplicationManager manager;
    manager.PlayerAccount()->Authenticated = true;
    manager.PlayerAccount()->SetPlayerName("Ann");
    EXPECT_EQ(Stored("Account"), FIRST_ACCOUNT);
}

}  // namespace

// The settings panel end to end against the test game server over TLS, driven by taps: the
// account page's sign-in, registration, password reset and refusals, sign-out and deletion, the
// language and the statistics.
#include "engine/runtime/Screenshot.h"
#include "foundation/serialization/JsonSerializer.h"
#include "foundation/serialization/SaverAndLoader.h"
#include "platform/secure/SecureStore.h"
#include "server/data/StatsData.h"
#include "server/link/ServerBase.h"
#include "server/offline/OfflineServerManager.h"
#include "server/signin/AuthorizationState.h"
#include "tests/e2e/SettingsEndToEnd.h"
#include "tests/support/ProgramProcess.h"
#include "tools/testserver/src/AccountBook.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using Common::Serialization::SaverAndLoader;
using Tessary::Application::Install::States::AuthorizationState;
using testserver::AccountService;

// Adds one registered account and two readers of the server's record to the settings driver. A
// story is a user's part of that record as text lines, each starting with a direction such as "in"
// or "out" followed by the action, and the helpers below rely on that shape.
class SettingsTest : public testsupport::SettingsEndToEnd {
protected:
    // The account has to exist twice under one id: in the REST service, which checks the e-mail
    // and password, and in the game server's book, which answers for coins and purchases. The odd
    // amount and the single skin let a test tell her replies from a guest's. Call it before the
    // sign-in.
    int AddLena() {
        testserver::Account lena;
        lena.email = "lena@example.com";
        lena.password = "hunter2hunter2";
        lena.userName = "Lena";
        int id = accounts->AddAccount(lena);
        server.Accounts().Ensure(id, "Lena");
        server.Accounts().SetCoins(id, 4321);
        server.Accounts().SetPurchases(id, {"tableskin_2_01"});
        return id;
    }
    // Waits for the menu that the sign-in reloads, and for its own first requests.
    bool MenuReloaded(int user) {
        // The user id is compared as well as the menu, because the old menu can still be up just
        // after the tap. The count covers the user's whole story, not a part since a mark, so it
        // only works as a wait for a user who had fewer than two balance replies before.
        return RunUntil([&] {
            if (!MenuReady() || PlayerId() != user) return false;
            int balances = 0;
            // rfind from position 0 is a starts-with test, and its result adds 0 or 1 to the
            // count.
            for (const auto& line : StoryOf(user)) balances += line.rfind("out balanceRequest", 0) == 0;
            return balances >= 2;
        });
    }
    // The inbound actions of a story, in order.
    static std::vector<std::string> Inbound(const std::vector<std::string>& story) {
        // Replies and closes are dropped, so requests can be compared without the timing of the
        // answers between them.
        std::vector<std::string> out;
        for (const auto& line : story)
            if (line.rfind("in ", 0) == 0) out.push_back(line.substr(3, line.find(' ', 3) - 3));
        return out;
    }
};

TEST_F(SettingsTest, AGuestSignsInOnTheAccountPageAndTheMenuReloadsForTheNewAccount) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // Kept now because PlayerId() answers with Lena's id after the sign-in, while the guest's
    // story is still needed below.
    int guest = PlayerId();
    int lena = AddLena();
    OpenAccountPage();
    EXPECT_EQ(TextAt(Page("AccountPage", "Email")), "None");
    EXPECT_EQ(TextAt(Page("AccountPage", "Password")), "None");
    EXPECT_TRUE(Shown(Page("AccountPage", "SignIn")));
    EXPECT_FALSE(Shown(Page("AccountPage", "SignOut")));
    EXPECT_FALSE(Shown(Page("AccountPage", "DeleteAccount")));

    // The start-up's balance request, the coins label's and the support chat's first request,
    // before the socket changes hands.
    ASSERT_TRUE(RunUntil([&] {
        // A request still due at this point would reach the guest's socket after the mark, and the
        // exact comparison with a lone "close" would fail.
        return server.Count("in", "balanceRequest") >= 2 && server.Count("in", "supportChatUpdate") >= 1;
    }));
    // Taken after the wait and before the first tap, so start-up traffic stays out of the stories
    // and entries read with it.
    auto mark = Mark();
    Tap(Page("AccountPage", "SignIn"));
    Tap(SignIn("LoginChoice"));
    TypeInto(SignIn("Login/Email"), "lena@example.com");
    TypeInto(SignIn("Login/Password"), "hunter2hunter2");
    Tap(SignIn("Login/SignIn"));
    // Read with no frames run in between, so this holds only while the sign-in call finishes
    // inside the tap.
    EXPECT_EQ(accounts->Count(AccountService::SIGN_IN_PATH), 1) << "the REST call, before the tap returns";
    ASSERT_TRUE(MenuReloaded(lena)) << server.RecordJson();

    // The guest's socket closed with nothing more on it; the new one opened with Lena's token and
    // carried the held requests first, answered for her.
    EXPECT_EQ(StoryOf(guest, mark), std::vector<std::string>{"close"}) << server.RecordJson();
    // Taken once and used for the checks below, so they all judge the same moment although the
    // server goes on recording.
    auto story = StoryOf(lena, mark);
    auto inbound = Inbound(story);
    ASSERT_GE(inbound.size(), 2u) << server.RecordJson();
    // Just the first two are compared, since the reloaded menu adds requests of its own behind
    // them. The size assertion above keeps begin() + 2 within the vector.
    EXPECT_EQ(std::vector<std::string>(inbound.begin(), inbound.begin() + 2),
              (std::vector<std::string>{"purchasesRequest", "balanceRequest"}));
    // The whole line is matched, data included: the skin that AddLena stored proves the reply was
    // made for her and not for the guest.
    EXPECT_NE(std::find(story.begin(), story.end(), R"(out purchasesRequest ["tableskin_2_01"])"), story.end())
        << server.RecordJson();
    bool balanceOfLena = false;
    // One reply with her 4321 coins is enough. Searching for the digits leaves the test
    // independent of the other fields in the reply.
    for (const auto& line : story)
        if (line.rfind("out balanceRequest ", 0) == 0)
            balanceOfLena = balanceOfLena || line.find("4321") != std::string::npos;
    EXPECT_TRUE(balanceOfLena) << server.RecordJson();
    // A single opening since the mark means the client neither retried nor connected once more as
    // the guest. Status 101 is HTTP's switch to the WebSocket protocol.
    auto upgrades = EntriesSince("upgrade", mark);
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].userId, lena);
    EXPECT_EQ(upgrades[0].status, 101);

    OpenAccountPage();
    EXPECT_EQ(TextAt(Page("AccountPage", "UserName")), "Lena");
    EXPECT_EQ(TextAt(Page("AccountPage", "Email")), "lena@example.com");
    // The mask is not one star per character: the password typed above has fourteen.
    EXPECT_EQ(TextAt(Page("AccountPage", "Password")), "***********");
    EXPECT_FALSE(Shown(Page("AccountPage", "SignIn")));
    EXPECT_TRUE(Shown(Page("AccountPage", "SignOut")));
    EXPECT_TRUE(Shown(Page("AccountPage", "DeleteAccount")));
    // The server wrote the reply; the client reads one envelope a frame, so on a busy machine it
    // may still be on its way.
    auto purchases = [&] {
        auto held = Manager().PlayerAccount()->Purchases;
        return held ? *held : std::vector<std::string>{"<none>"};
    };
    // The result is not checked here. If the time runs out, the comparison on the next line fails
    // and prints the list that was held instead.
    RunUntil([&] { return purchases() == std::vector<std::string>{"tableskin_2_01"}; });
    EXPECT_EQ(purchases(), std::vector<std::string>{"tableskin_2_01"});
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SettingsTest, ARegistrationMakesANewAccountAndForgetsTheSkinChoices) {
    ASSERT_TRUE(reached) << server.RecordJson();
    // Both choices must be stored first, or the checks that they are gone would pass without the
    // registration doing anything.
    SaverAndLoader::Save("Active_Table", std::string("tableskin_2_01"));
    SaverAndLoader::Save("Active_Tile", std::string("tileskin_2_01"));
    OpenAccountPage();
    Tap(Page("AccountPage", "SignIn"));
    Tap(SignIn("RegistrationChoice"));
    TypeInto(SignIn("Registration/Form/Name"), "Oksana");
    TypeInto(SignIn("Registration/Form/Email"), "oksana@example.com");
    TypeInto(SignIn("Registration/Form/Password"), "sunflower-1987");
    Tap(SignIn("Registration/Form/Register"));
    // Looked up straight after the tap with no frames run, so the registration has to be complete
    // when Tap returns. The id that the service gave the account is needed for the wait below.
    auto made = accounts->FindByEmail("oksana@example.com");
    ASSERT_TRUE(made.has_value());
    EXPECT_FALSE(made->guest);
    EXPECT_EQ(made->userName, "Oksana");
    // Checked before the menu reloads, which ties the removal to the registration itself and not
    // to the menu's next start.
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Table"));
    EXPECT_FALSE(SaverAndLoader::HasData("Active_Tile"));
    ASSERT_TRUE(MenuReloaded(made->id)) << server.RecordJson();
    OpenAccountPage();
    EXPECT_EQ(TextAt(Page("AccountPage", "Email")), "oksana@example.com");
    EXPECT_EQ(TextAt(Page("AccountPage", "Password")), "***********");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SettingsTest, APasswordResetSendsTheAddressAloneAndNextClosesTheConfirmation) {
    ASSERT_TRUE(reached) << server.RecordJson();
    AddLena();
    OpenAccountPage();
    Tap(Page("AccountPage", "SignIn"));
    Tap(SignIn("LoginChoice"));
    Tap(SignIn("Login/ForgotPassword"));
    TypeInto(SignIn("ForgotPassword/EnterEmail/Email"), "lena@example.com");
    Tap(SignIn("ForgotPassword/EnterEmail/Next"));
    // Other calls, such as the guest's at start-up, are in the same list, so the reset calls are
    // picked out by path.
    std::vector<testserver::AccountRequest> resets;
    for (const auto& request : accounts->Requests())
        if (request.path == AccountService::RESET_PATH) resets.push_back(request);
    ASSERT_EQ(resets.size(), 1u);
    // The keys are the names of the fields that were sent. Comparing the full list makes an
    // additional field, for instance a password or an id, fail the test.
    EXPECT_EQ(resets[0].keys, std::vector<std::string>{"email"});
    EXPECT_EQ(resets[0].email, "lena@example.com");
    bool onAdmin = false;
    // The server's own record is read as well, because it also tells which channel a call came in
    // on. The account service's list above is checked for the contents.
    for (const auto& e : Entries("http")) onAdmin = onAdmin || (e.path == AccountService::RESET_PATH && e.channel == "admin");
    EXPECT_TRUE(onAdmin);
    EXPECT_TRUE(Shown(SignIn("ForgotPassword/Sent")));
    Tap(SignIn("ForgotPassword/Sent/Next"));
    // The reset panel closes, but the sign-in panel around it has to stay open.
    EXPECT_FALSE(Shown(SignIn("ForgotPassword")));
    EXPECT_TRUE(Shown("SignIn"));
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SettingsTest, InvalidInputsShakeShowTheFixedMessagesAndReachNoServer) {
    ASSERT_TRUE(reached) << server.RecordJson();
    OpenAccountPage();
    Tap(Page("AccountPage", "SignIn"));
    Tap(SignIn("LoginChoice"));
    // Both forms are opened up front, since the steps below use the fields and buttons of the one
    // and then of the other.
    Tap(SignIn("RegistrationChoice"));
    auto mark = Mark();
    // One attempt: the field to fill first (null to fill nothing), its text, the button to press,
    // the message expected and the object that should shake.
    struct Step {
        const char* field;
        const char* typed;
        const char* button;
        const char* message;
        const char* shaken;
    };
    // The rows build on each other because typed text stays in the forms. Login is tried empty,
    // then with an e-mail, which moves the complaint on to the password. Registration gets its
    // e-mail first and complains about the name; with the name added it complains about the
    // password. Changing the order changes the expected messages.
    const Step steps[] = {
        {nullptr, nullptr, "Login/SignIn", "Invalid email address", "Login/Email"},
        {"Login/Email", "lena@example.com", "Login/SignIn", "Invalid password", "Login/Password"},
        {"Registration/Form/Email", "oksana@example.com", "Registration/Form/Register", "Invalid username", "Registration/Form/Name"},
        {"Registration/Form/Name", "Oksana", "Registration/Form/Register", "Invalid password", "Registration/Form/Password"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button + std::string(" after ") + (step.field ? step.field : "nothing"));
        if (step.field) TypeInto(SignIn(step.field), step.typed);
        Engine().Step(0.02);
        // Clicks directly, so that the loop below runs the frames after the click itself and can
        // look at the scale in each one.
        engine::SimulatedInput::ClickOn(*At(SignIn(step.button)));
        // Holds the largest distance of the scale from 1 over eight frames, 0.16 seconds. A single
        // reading could hit the moment when the shake passes through its normal size. A scale of
        // 0.98, for example, gives a swing of 0.02 and passes.
        float swing = 0;
        for (int frame = 0; frame < 8; ++frame) {
            Engine().Step(0.02);
            swing = std::max(swing, std::abs(At(SignIn(step.shaken))->Transform().localScale.x - 1.0f));
        }
        EXPECT_GT(swing, 0.005f);
        EXPECT_EQ(TextAt(SignIn("ErrorText")), step.message);
        // Let the message go before the next one, so that each shows.
        for (int i = 0; i < 20; ++i) Engine().Step(0.2);
        EXPECT_EQ(TextAt(SignIn("ErrorText")), "");
    }
    // Covers the REST side: a refused form must not send a sign-in or a registration. The socket
    // is checked separately below.
    EXPECT_TRUE(EntriesSince("http", mark).empty()) << server.RecordJson();
    // The connection's pings go on by themselves and are allowed. Another action would mean that a
    // form had sent something.
    for (const auto& e : EntriesSince("in", mark)) EXPECT_EQ(e.action, "ping");
    EXPECT_EQ(log.Errors(), 0);
}

// ---- sign-out and deletion ----

class EmailAccountSettings : public SettingsTest {
protected:
    // Signs in before the test body runs. GoogleTest's fatal assertions cannot be used in a
    // constructor, so the outcome is kept in signedIn and each test asserts it first.
    EmailAccountSettings() {
        if (!reached) return;
        lena = AddLena();
        SignInOnTheAccountPage("lena@example.com", "hunter2hunter2");
        signedIn = MenuReloaded(lena);
        if (signedIn) {
            // Proves that the password was stored, without which finding it gone after the
            // sign-out would say nothing.
            EXPECT_EQ(platform::SecureStore::Current()->Load(AuthorizationState::USER_PASSWORD_KEY), "hunter2hunter2");
        }
    }
    // Start-up ran again and reached the menu with a guest.
    bool BackAsAGuest() {
        // The order matters: the account is looked at only once the menu is ready. The id rules
        // out Lena's menu, which is still there just after the tap, and the guest flag rules out a
        // sign-in to another registered account.
        return RunUntil([&] { return MenuReady() && PlayerId() != lena && Manager().PlayerAccount()->IsGuest; });
    }
    int lena = 0;
    // Stays false when the start-up or the sign-in failed, so a test stops at its first assertion
    // and prints the server's record.
    bool signedIn = false;
};

TEST_F(EmailAccountSettings, SignOutIsOnTheWireBeforeTheCloseAndStartUpGoesOnAsAGuest) {
    ASSERT_TRUE(signedIn) << server.RecordJson();
    // Start-up can have made guest calls already, so the check at the end is on the difference of
    // one.
    int guests = accounts->Count(AccountService::GUEST_PATH);
    OpenAccountPage();
    Tap(Page("AccountPage", "SignOut"));
    ASSERT_TRUE(BackAsAGuest()) << server.RecordJson();
    auto story = StoryOf(lena);
    auto logout = std::find(story.begin(), story.end(), "in logoutUser " + std::to_string(lena));
    ASSERT_NE(logout, story.end()) << server.RecordJson();
    // The tail from the logout to the end must be these two lines exactly. This fails if something
    // is sent between them or after them, and the search above fails if the socket closed before
    // the logout got out.
    EXPECT_EQ(std::vector<std::string>(logout, story.end()),
              (std::vector<std::string>{"in logoutUser " + std::to_string(lena), "close"}));
    EXPECT_EQ(platform::SecureStore::Current()->Load(AuthorizationState::USER_PASSWORD_KEY), std::nullopt);
    EXPECT_FALSE(SaverAndLoader::HasData(AuthorizationState::USER_NAME_KEY));
    EXPECT_EQ(accounts->Count(AccountService::GUEST_PATH), guests + 1);
    // The one call is the sign-in made in the constructor. A second would mean that the new
    // start-up had still found credentials to use.
    EXPECT_EQ(accounts->Count(AccountService::SIGN_IN_PATH), 1) << "nothing remembered to sign in with";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(EmailAccountSettings, DeletionAfterYesIsOnTheWireBeforeTheCloseAndTheAccountCannotSignInAgain) {
    ASSERT_TRUE(signedIn) << server.RecordJson();
    OpenAccountPage();
    Tap(Page("AccountPage", "DeleteAccount"));
    EXPECT_TRUE(Shown(Page("AccountPage", "DeleteConfirmation")));
    // Opening the confirmation must send nothing, so her latest request is still the menu's. The
    // list is not empty here, because signedIn already waited for two balance replies.
    EXPECT_EQ(Inbound(StoryOf(lena)).back(), "balanceRequest") << "nothing before the answer";
    Tap(Page("AccountPage", "DeleteConfirmation/Box/Yes"));
    ASSERT_TRUE(BackAsAGuest()) << server.RecordJson();
    auto story = StoryOf(lena);
    // The request is compared as text, so field order and defaults count. Only the id carries a
    // value; name, e-mail, password and token go out as null.
    std::string deletion = "in deleteUser " + std::string(R"({"id":)") + std::to_string(lena) +
                           R"(,"userType":null,"coins":0,"userName":null,"email":null,"password":null,"score":0,"accessToken":null})";
    auto at = std::find(story.begin(), story.end(), deletion);
    ASSERT_NE(at, story.end()) << server.RecordJson();
    EXPECT_EQ(std::vector<std::string>(at, story.end()), (std::vector<std::string>{deletion, "close"}));
    EXPECT_TRUE(server.Accounts().Deleted(lena));
    EXPECT_EQ(platform::SecureStore::Current()->Load(AuthorizationState::USER_PASSWORD_KEY), std::nullopt);

    // The deleted account's sign-in is refused.
    SignInOnTheAccountPage("lena@example.com", "hunter2hunter2");
    EXPECT_EQ(TextAt(SignIn("ErrorText")), "Wrong e-mail or password");
    EXPECT_TRUE(Shown("SignIn"));
    EXPECT_TRUE(Manager().PlayerAccount()->IsGuest);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- sign-out and deletion while the socket reopens for the new account ----

class SignOutWhileReopening : public SettingsTest {
protected:
    // Leaves the test in the gap between two sockets: the menu already belongs to Lena, but no
    // socket has opened for her and her requests are held. As in the fixture above, the outcome
    // goes into a flag that each test asserts.
    SignOutWhileReopening() {
        if (!reached) return;
        lena = AddLena();
        // The new account's openings are refused until the menu is back: its requests wait for
        // a retry, however slow the machine.
        server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 100; });
        SignInOnTheAccountPage("lena@example.com", "hunter2hunter2");
        reopening = RunUntil([&] {
            auto* link = Service<Tessary::Server::ServerBase>();
            // The link is checked for null because the service may not be registered while the
            // menu reloads. Refused() adds that an opening was really tried and turned down, and
            // has not merely failed to start yet.
            return MenuReady() && PlayerId() == lena && link && link->Held().HoldingEverything() && Refused();
        });
        // Done whether or not the wait succeeded. From here a retry can get through, and that is
        // the socket on which the tests expect the logout or deletion.
        server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 0; });
        if (reopening) {
            // Nothing of hers has reached the server so far, so the tests can compare her whole
            // story without a mark.
            EXPECT_TRUE(StoryOf(lena).empty()) << server.RecordJson();
        }
    }
    bool Refused() const {
        // 503 is HTTP's "service unavailable", the answer that a refused opening is recorded with.
        for (const auto& e : Entries("upgrade"))
            if (e.status == 503) return true;
        return false;
    }
    bool BackAsAGuest() {
        return RunUntil([&] { return MenuReady() && PlayerId() != lena && Manager().PlayerAccount()->IsGuest; });
    }
    int lena = 0;
    bool reopening = false;
};

TEST_F(SignOutWhileReopening, TheLogoutStillReachesTheServerOnTheReopenedSocket) {
    ASSERT_TRUE(reopening) << server.RecordJson();
    OpenAccountPage();
    Tap(Page("AccountPage", "SignOut"));
    ASSERT_TRUE(BackAsAGuest()) << server.RecordJson();
    // The guest's menu can be up before Lena's socket has reopened and closed, so her two lines
    // need a wait of their own.
    ASSERT_TRUE(RunUntil([&] { return StoryOf(lena).size() >= 2; })) << server.RecordJson();
    // The exact match also shows that the menu requests held for her were not sent ahead of the
    // logout.
    EXPECT_EQ(StoryOf(lena), (std::vector<std::string>{"in logoutUser " + std::to_string(lena), "close"}))
        << server.RecordJson();
    EXPECT_EQ(platform::SecureStore::Current()->Load(AuthorizationState::USER_PASSWORD_KEY), std::nullopt);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SignOutWhileReopening, TheDeletionStillReachesTheServerAndTheAccountCannotSignInAgain) {
    ASSERT_TRUE(reopening) << server.RecordJson();
    OpenAccountPage();
    Tap(Page("AccountPage", "DeleteAccount"));
    Tap(Page("AccountPage", "DeleteConfirmation/Box/Yes"));
    ASSERT_TRUE(BackAsAGuest()) << server.RecordJson();
    // Waits for the close as well as for the deletion, since the story is compared in full below
    // and would otherwise be read one line short.
    ASSERT_TRUE(RunUntil([&] { return server.Accounts().Deleted(lena) && StoryOf(lena).size() >= 2; }))
        << server.RecordJson();
    std::string deletion = "in deleteUser " + std::string(R"({"id":)") + std::to_string(lena) +
                           R"(,"userType":null,"coins":0,"userName":null,"email":null,"password":null,"score":0,"accessToken":null})";
    EXPECT_EQ(StoryOf(lena), (std::vector<std::string>{deletion, "close"})) << server.RecordJson();

    SignInOnTheAccountPage("lena@example.com", "hunter2hunter2");
    EXPECT_EQ(TextAt(SignIn("ErrorText")), "Wrong e-mail or password");
    EXPECT_TRUE(Manager().PlayerAccount()->IsGuest);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- language ----

TEST_F(SettingsTest, ChoosingRussianChangesEveryShownTextStoresItAndARestartStartsInRussian) {
    ASSERT_TRUE(reached) << server.RecordJson();
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    Tap("MainMenu/Settings");
    Tap(Settings("Buttons/Language"));
    EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / "settings-language-before-1920x1080.png"));
    // What is shown in English now, by object.
    auto shownTexts = [] {
        // Keyed by object, so that a label is compared with itself after the change. Empty labels
        // are left out, as they would read the same in both languages.
        std::map<engine::GameObject*, std::string> out;
        for (engine::Text* text : engine::GameObject::Find("MainMenuCanvas")->GetComponentsInChildren<engine::Text>(false))
            if (!text->GetText().empty()) out[&text->GetGameObject()] = text->GetText();
        return out;
    };
    auto before = shownTexts();
    ASSERT_EQ(At(Page("LanguagePage", "Languages"))->Children().size(), 3u);
    Tap(Page("LanguagePage", "Languages/LanguageRow_ru"));
    EXPECT_TRUE(engine::Screenshot::Save(Engine(), folder / "settings-language-after-1920x1080.png"));
    auto after = shownTexts();
    // Every text but the languages' own names, the "X" of the close button and the coins
    // labels' amounts.
    std::set<std::string> same{"English", "Русский", "Українська", "X", "DOMINOES"};
    for (const auto& [object, text] : before) {
        if (same.count(text) || object->Name() == "Amount") continue;
        // Without this check, after[object] would insert an empty text for a label that had
        // vanished, and that would pass as different from the English one.
        ASSERT_TRUE(after.count(object)) << object->Name();
        EXPECT_NE(after[object], text) << object->Name() << " still reads \"" << text << "\"";
    }
    EXPECT_EQ(TextAt(Settings("Header")), "Язык");
    // The key is "en" whatever the language; the value is the code of the chosen one. The empty
    // default makes a missing entry fail.
    EXPECT_EQ(SaverAndLoader::Load("en", std::string()), "ru");

    // Every other page too, though none was shown yet.
    Tap(Settings("Back"));
    EXPECT_EQ(TextAt(Settings("Buttons/Statistics/Text")), "Статистика");
    Tap(Settings("Buttons/Account"));
    EXPECT_EQ(TextAt(Page("AccountPage", "PasswordTitle")), "Пароль");

    // The program itself, started again on the same data, comes up in Russian.
    auto dump = data.Path() / "scene.json";
    // The new process shares only the data folder and the server with this one, so its language
    // has to come from what was stored. Six seconds are its running time, and the wait below
    // allows thirty for a slow machine.
    testsupport::ProgramProcess program({"--headless", "--seconds", "6", "--server", server.TlsAddress(), "--admin-server",
                                         "127.0.0.1:" + std::to_string(server.AdminPort()), "--ca-file", server.CaFile(),
                                         "--data-dir", data.Path().string(), "--dump-scene", dump.string()},
                                        data.Path() / "client.log");
    ASSERT_TRUE(program.started);
    ASSERT_EQ(program.Wait(std::chrono::seconds(30)), 0) << program.Log();
    // Read only after the program has exited, so the dump is complete.
    std::ifstream in(dump);
    std::stringstream tree;
    tree << in.rdbuf();
    // Needed for the check on "Single player" below: a program stuck on an earlier screen would
    // not contain the English text either.
    EXPECT_NE(tree.str().find("\"MainMenu\""), std::string::npos) << "it reached the menu";
    EXPECT_NE(tree.str().find("Одиночная игра"), std::string::npos);
    EXPECT_EQ(tree.str().find("Single player"), std::string::npos);
    EXPECT_EQ(log.Errors(), 0);
}

// ---- statistics ----

TEST_F(SettingsTest, StatisticsOf101ForTwoFromTheServerAndAnotherModeAskedAgain) {
    ASSERT_TRUE(reached) << server.RecordJson();
    int me = PlayerId();
    auto& book = server.Accounts();
    // Two players per game, to agree with the "_2p" in the name that the figures are stored under.
    auto figures = [](int wins, int losses, int score) {
        testserver::GameFigures f;
        f.wins = wins;
        f.losses = losses;
        f.score = score;
        f.gameUserAmount = 2;
        return f;
    };
    // Three wins and two losses give five games, a ratio of 3 / 2 = 1.50 and a ring filled to 3 /
    // 5 = 0.6, all checked below. With two last games, the third row has to stay hidden.
    auto mine = figures(3, 2, 640);
    mine.lastGames = {{71, 120, true}, {70, 35, false}};
    book.SetFigures(me, "Type_101_2p", mine);
    // Listed by falling score. Sasha has more wins than the player, 9 to 3, but a lower score and
    // ratio, so a ranking by wins would put the player fifth and not fourth.
    const std::pair<const char*, testserver::GameFigures> others[] = {
        {"Marat", figures(118, 46, 4820)}, {"Olena", figures(104, 51, 4410)}, {"Dmitri", figures(97, 58, 3975)}, {"Sasha", figures(9, 9, 100)}};
    int id = 5000;
    for (const auto& [name, f] : others) {
        book.Ensure(++id, name);
        book.SetFigures(id, "Type_101_2p", f);
    }
    Tap("MainMenu/Settings");
    Tap(Settings("Buttons/Statistics"));
    auto stats = [&](const std::string& rest) { return TextAt(Page("StatisticsPage", rest)); };
    // The checks below read the page without waiting again, so the third top row, filled from the
    // server, has to be there first.
    ASSERT_TRUE(RunUntil([&] { return stats("TopPlayers/Top2/Name") != ""; })) << server.RecordJson();
    EXPECT_EQ(stats("Player/Wins"), "Wins: 3");
    EXPECT_EQ(stats("Player/Losses"), "Losses: 2");
    EXPECT_EQ(stats("Player/Games"), "Games: 5");
    EXPECT_EQ(stats("Player/Score"), "Score: 640");
    EXPECT_EQ(stats("Player/RingRatio"), "1.50\n<size=24>wins per loss</size>");
    EXPECT_FLOAT_EQ(At(Page("StatisticsPage", "Player/Ring"))->GetComponent<engine::Image>()->fillAmount, 0.6f);
    EXPECT_EQ(stats("Player/LastGame0/GameId"), "Game #71");
    EXPECT_EQ(stats("Player/LastGame1/Points"), "35");
    EXPECT_FALSE(Shown(Page("StatisticsPage", "Player/LastGame2")));
    EXPECT_EQ(stats("TopPlayers/Top0/Name"), "Marat");
    EXPECT_EQ(stats("TopPlayers/Top1/Name"), "Olena");
    EXPECT_EQ(stats("TopPlayers/Top2/Name"), "Dmitri");
    // 118 / 46 is 2.565..., rounded to two places.
    EXPECT_EQ(stats("TopPlayers/Top0/Ratio"), "W/L: 2.57");
    EXPECT_EQ(stats("TopPlayers/Top0/Position"), "1");
    EXPECT_EQ(stats("TopPlayers/You/Position"), "4") << "behind three of the five players with figures";
    // One request for the player and one per top player; no reply carries a stranger's e-mail.
    EXPECT_EQ(server.Count("in", "statsRequest"), 4);
    for (const auto& e : Entries("out"))
        if (e.action == "statsRequest") {
            // Replies are parsed instead of searched as text, so that a field present but null
            // counts as absent.
            auto reply = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::StatsData>>(e.data);
            // The player's own entry is held to the same rule as the top players. The list of top
            // players can be unset, hence the check before it is appended.
            std::vector<std::shared_ptr<Server::Data::User>> users{reply->user};
            if (reply->topPlayers) users.insert(users.end(), reply->topPlayers->begin(), reply->topPlayers->end());
            for (const auto& user : users) {
                ASSERT_NE(user, nullptr);
                EXPECT_FALSE(user->email.has_value()) << e.data;
                EXPECT_FALSE(user->password.has_value()) << e.data;
                EXPECT_FALSE(user->accessToken.has_value()) << e.data;
            }
        }

    Tap(Page("StatisticsPage", "ModeButton"));
    Tap(Page("StatisticsPage", "GameModes/List/Mode3"));
    // Choosing another mode has to ask the server anew, which takes the count from four to five.
    ASSERT_TRUE(RunUntil([&] { return server.Count("in", "statsRequest") == 5; }));
    auto requests = Entries("in");
    std::string last;
    // The record is in order of arrival, so overwriting leaves the newest request, the one for the
    // mode just chosen.
    for (const auto& e : requests)
        if (e.action == "statsRequest") last = e.data;
    auto request = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<Server::Data::StatsData>>(last);
    EXPECT_EQ(request->userId, me);
    EXPECT_EQ(request->statsFilter, "Type_TELEPHONE_2p");
    EXPECT_EQ(stats("ModeButton/Text"), "Telephone · 2 players");
    EXPECT_EQ(log.Errors(), 0);
}

// Built on the plain start-up fixture, so the test starts the client and reaches the menu itself.
class OfflineSettingsTest : public testsupport::StartUpFixture {
protected:
    // The source is a setting shared by the whole process. It is switched here, before the test
    // starts the client.
    OfflineSettingsTest() { OfflineServer::OfflineServerManager::STATS_SOURCE() = OfflineServer::StatsSource::offline; }
};

TEST_F(OfflineSettingsTest, WithTheOfflineSourceThePageShowsTheAssetsFigures) {
    // The same client, its statistics from the shipped assets: the game server is not asked.
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu() && engine::GameObject::Find("MainMenuCanvas"); }));
    // The overlay lies over the menu until it hides, and a tap made earlier could miss the button.
    RunUntil([&] { return !Service<Tessary::Application::SceneLoadingView>()->GetGameObject().ActiveSelf(); });
    auto at = [](const std::string& path) { return engine::GameObject::Find("MainMenuCanvas")->FindChild(path); };
    // Runs a frame before the click so that the object is laid out, and two after it so that the
    // page has reacted when the next line reads it.
    auto tap = [&](const std::string& path) {
        Engine().Step(0.02);
        engine::SimulatedInput::ClickOn(*at(path));
        Engine().Step(0.02);
        Engine().Step(0.02);
    };
    auto text = [&](const std::string& path) { return at(path)->GetComponent<engine::Text>()->GetText(); };
    tap("MainMenu/Settings");
    tap("Panels/Settings/Panel/Card/Buttons/Statistics");
    const std::string page = "Panels/Settings/Panel/Card/StatisticsPage/Content/";
    // These numbers stand in the shipped statistics asset, so a change there has to be made here
    // too.
    EXPECT_EQ(text(page + "Player/Wins"), "Wins: 27");
    EXPECT_EQ(text(page + "Player/Losses"), "Losses: 31");
    EXPECT_EQ(text(page + "TopPlayers/Top0/Name"), "Marat");
    EXPECT_EQ(text(page + "TopPlayers/Top2/Name"), "Dmitri");
    EXPECT_EQ(text(page + "TopPlayers/You/Position"), "12");
    // The server is running and reachable, so a count of zero shows that the page did not ask it,
    // not that it could not.
    EXPECT_EQ(server.Count("in", "statsRequest"), 0);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

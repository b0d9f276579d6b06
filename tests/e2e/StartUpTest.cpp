/*
 * Runs the client's whole start-up against a test server and checks where it ends: in the main
 * menu, on the update screen or on the connection-lost screen. Server versions, faults and
 * remembered credentials are set before StartClient, because start-up uses them as it runs.
 * RunUntil then waits for a state of the client, and the outcome is read from the server's record,
 * from the client's services and stores, and from the error log. Story turns the record into plain
 * lines, so that a test can compare the order of events as well as their presence.
 */
#include "tests/e2e/StartUpFixture.h"

#include "platform/storage/KeyValueStore.h"
#include "server/account/ApplicationManager.h"
#include "server/link/ServerBase.h"

#include <algorithm>
#include <atomic>

namespace {

using testsupport::StartUpFixture;
using StartUp = StartUpFixture;

// The order of what the server saw: requests, upgrades and the client's envelopes.
std::vector<std::string> Story(const std::vector<testserver::RecordEntry>& record) {
    // The record's order is kept. Pings are left out because their number depends on how long a
    // run takes, and an upgrade carries its status, so an accepted one reads "upgrade /ws 101".
    std::vector<std::string> story;
    for (const auto& e : record) {
        if (e.kind == "http") story.push_back(e.method + " " + e.path);
        if (e.kind == "upgrade") story.push_back("upgrade " + e.path + " " + std::to_string(e.status));
        if (e.kind == "in" && e.action != "ping") story.push_back("in " + e.text);
    }
    return story;
}

TEST_F(StartUp, AGuestSignsInConnectsAsksForPurchasesAndSettingsLoadsTextsAndReachesTheMainMenu) {
    StartClient();
    // The menu starts the support chat; its coins label, when made, and its first update each ask
    // for the balance.
    ASSERT_TRUE(RunUntil([&] { return InMainMenu() && server.Count("in", "balanceRequest") > 1; })) << server.RecordJson();
    // The whole list is compared, so an extra, missing or reordered step fails. The wait above
    // ends at the second balanceRequest, the last line expected here; waiting for the menu alone
    // could read the record too early.
    EXPECT_EQ(Story(server.Record()),
              (std::vector<std::string>{"POST /api/auth/guest", "upgrade /ws 101",
                                        R"(in {"action":"purchasesRequest","data":""})",
                                        R"(in {"action":"settingsRequest","data":""})", "GET /api/admin/localization",
                                        R"(in {"action":"supportChatUpdate","data":"1000"})",
                                        R"(in {"action":"balanceRequest","data":""})",
                                        R"(in {"action":"balanceRequest","data":""})"}));
    // A single upgrade shows that the first socket served the whole start-up, with no reconnect.
    auto upgrades = Entries("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_NE(upgrades[0].userId, 0) << "the upgrade carried a token the server issued";
    auto manager = Service<Tessary::Application::ApplicationManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->PlayerAccount()->Token.has_value());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartUp, ARememberedEmailSignsInWithItsPassword) {
    testserver::Account account;
    account.email = "player@example.com";
    account.password = "hunter2hunter2";
    account.userName = "Player";
    accounts->AddAccount(account);
    // The remembered sign-in is split over two stores, the name here and the password among the
    // secrets. Both must match the account added above.
    platform::KeyValueStore::Current().SetString("user_name", "player@example.com");
    data.Secrets()->Store("user_password", "hunter2hunter2");
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();
    auto story = Story(server.Record());
    ASSERT_FALSE(story.empty());
    EXPECT_EQ(story.front(), "POST /api/auth/sign-in");
    // The first line alone would not rule out a guest sign-in later on, so the whole story is
    // searched.
    EXPECT_EQ(std::count(story.begin(), story.end(), "POST /api/auth/guest"), 0);
    EXPECT_EQ(accounts->Requests().front().email, "player@example.com");
    EXPECT_TRUE(accounts->Requests().front().passwordGiven);
}

TEST_F(StartUp, AStaleRememberedPasswordFallsBackToAGuestAndStartUpGoesOnWithoutTheLostScreen) {
    platform::KeyValueStore::Current().SetString("user_name", "gone@example.com");
    data.Secrets()->Store("user_password", "stale-password");
    testserver::AccountFault refused;
    refused.status = 401;
    // The body is a JSON string, hence the escaped quotes inside the literal.
    refused.body = "\"Wrong login or password\"";
    accounts->SetFault(testserver::AccountService::SIGN_IN_PATH, refused);
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();
    EXPECT_FALSE(ConnectionLostShown());
    auto story = Story(server.Record());
    // ASSERT leaves the test when it fails, which keeps the two indexed reads below within the
    // list.
    ASSERT_GE(story.size(), 2u);
    EXPECT_EQ(story[0], "POST /api/auth/sign-in");
    EXPECT_EQ(story[1], "POST /api/auth/guest");
    // The refused pair has to go from both stores, or the next start would try the same sign-in
    // again.
    EXPECT_FALSE(data.Secrets()->Load("user_password").has_value());
    EXPECT_FALSE(platform::KeyValueStore::Current().Has("user_name"));
    auto manager = Service<Tessary::Application::ApplicationManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->PlayerAccount()->IsGuest);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartUp, ANewerServerVersionShowsTheUpdateScreenEmptiesTheStoreAndStops) {
    server.SetVersions("99.0.0", "99.0.0");
    // This entry is a marker: its absence later shows that the store was emptied.
    platform::KeyValueStore::Current().SetString("en", "ru");
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return UpdateScreenShown(); })) << server.RecordJson();
    EXPECT_FALSE(platform::KeyValueStore::Current().Has("en"));
    // The condition never holds, so this runs for its full 500 ms. That something does not happen
    // can be checked only after start-up has had time to do it.
    RunUntil([] { return false; }, 0.05, std::chrono::milliseconds(500));
    EXPECT_FALSE(InMainMenu());
    // A full start-up makes two HTTP requests, the sign-in and the texts, so a count of one means
    // it stopped before the second.
    EXPECT_TRUE(Entries("http").size() == 1u) << "no texts were downloaded after the update screen";
}

TEST_F(StartUp, WithTheGameServerDownThePopupThenTheScreenComeAndQuitSucceedsOnceItIsBack) {
    // The number is large so that the refusals last until the knob is set back to 0 below.
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 1000; });
    StartClient();
    // Pings cannot go out over a refused socket: the watchdog counts them all as unanswered.
    ASSERT_TRUE(RunUntil([&] { return PopupShown(); }, 0.25));
    EXPECT_FALSE(ConnectionLostShown());
    ASSERT_TRUE(RunUntil([&] { return ConnectionLostShown(); }, 0.25));
    EXPECT_FALSE(InMainMenu());

    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 0; });
    Service<Tessary::Application::ConnectionLostView>()->OnQuitButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();
    // A leftover reconnect of the first run would need a moment to appear as a second client, so
    // the count is not taken at once.
    RunUntil([] { return false; }, 0.05, std::chrono::milliseconds(300));
    EXPECT_EQ(server.Clients().size(), 1u) << "the first run's socket was closed for good";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartUp, ASocketLostBeforeTheDatabaseRepliesCameIsReopenedAndStartUpStillFinishes) {
    // The first purchases request dies with its socket: the transport reopens, and start-up must
    // not wait for ever for a reply that can no longer come (the pongs keep the watchdog quiet).
    std::atomic<int> asked{0};
    // The post-increment yields the old value, so only the first request sees 0 and loses its
    // socket without a reply; later ones get an empty list. The counter is atomic because the
    // handler need not run on the test's thread.
    server.OnAction("purchasesRequest", [&](testserver::ClientContext& c, const std::string&) {
        if (asked++ == 0) {
            c.Server().CloseClient(c.Client().id);
            return;
        }
        c.Reply("purchasesRequest", "[]");
    });
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }, 0.05, std::chrono::seconds(10)))
        << "start-up still waits for the lost purchases reply";
    // One request was lost and one was asked again on the new socket; a third would be a needless
    // repeat.
    EXPECT_EQ(asked.load(), 2);
    EXPECT_FALSE(ConnectionLostShown());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(StartUp, AFailingTextDownloadFallsBackAndStillReachesTheMainMenu) {
    server.AddAdminRoute("GET", "/api/admin/localization", [](const testserver::HttpRequest&) {
        return testserver::HttpResponse{500, "text/plain", "broken"};
    });
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); })) << server.RecordJson();
    // Falling back is an ordinary outcome here, so the failed download must leave no error in the
    // log.
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

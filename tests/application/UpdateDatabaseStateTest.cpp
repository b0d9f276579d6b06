/*
 * Checks the start-up step that fetches purchases and settings and decides from the server's
 * version whether start-up may go on. A recording server stands in for the network: entering the
 * state sends the first request, and a test delivers the replies by hand, purchases before
 * settings. The state then either completes or clears the stored values and shows the update
 * screen. The fixture registers the server, application manager and view in the container before
 * the state is entered, since the state isn't handed them directly.
 */
#include "application/install/UpdateDatabaseState.h"
#include "application/install/VersionCheck.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "platform/device/Device.h"
#include "platform/secure/SecureStore.h"
#include "platform/storage/KeyValueStore.h"
#include "server/account/ApplicationManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Container::ContainerManager;
using Tessary::Application::Install::IsOlder;
using Tessary::Server::RequestCode;

struct VersionCase {
    const char* application;
    const char* server;
    // No value means that one of the two texts can't be read as a version. That differs from
    // false, the answer for an equal or newer application.
    std::optional<bool> older;
};

// Parts are compared from the left as numbers. For 1.2.10 and 1.3.0 the first parts are equal and
// 2 is below 3, so the application is older; as joined digits, 1210 and 130, the answer would be
// the opposite.
TEST(VersionCheck, ComparesDottedNumbersPartByPart) {
    const VersionCase cases[] = {
        {"1.4.0", "2-1.4.0", false},  // the text after the last "-" is the version
        {"1.4.0", "1.4.1", true},
        {"1.2.10", "1.3.0", true},    // part by part, not digits run together
        {"1.3.0", "1.2.10", false},
        {"1.4", "1.4.0", false},      // a missing part counts as 0
        {"1.4", "1.4.1", true},
        {"2.0.0", "1.9.9", false},
        {"1.4.0", "beta", std::nullopt},
        {"1.4.0", "", std::nullopt},
        {"1.4.0", "1..4", std::nullopt},
        {"x", "1.0.0", std::nullopt},
        {"1.4.0-2", "1.4.1", std::nullopt},  // only the server's text loses a prefix
    };
    for (const auto& c : cases) EXPECT_EQ(IsOlder(c.application, c.server), c.older) << c.application << " vs " << c.server;
}

class UpdateDatabase : public testsupport::EngineFixture {
protected:
    UpdateDatabase() {
        engine::InstallUiSystems(Engine());
        auto* canvas = engine::Widgets::MakeCanvas("Holder", 1000);
        updateView = Tessary::Application::UpdateCheckerView::Create(canvas);
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        ContainerManager::Add<Tessary::Application::ApplicationManager>(std::make_shared<Tessary::Application::ApplicationManager>());
        ContainerManager::Add<Tessary::Application::UpdateCheckerView>(ContainerManager::NonOwning(updateView));
        // Counted and not just flagged, so that completing twice fails a test.
        state.StateComplete.Add([this] { ++completed; });
    }

    // Runs the state through its two replies, the server announcing `serverVersion`.
    void AnswerBoth(const std::string& serverVersion) {
        state.OnEnterState();
        server->Deliver("purchasesRequest", R"(["table_2","tile_2"])");
        // versionIos stays at 9.9.9 whatever the caller passes, so a test's outcome follows
        // versionAndroid.
        server->Deliver("settingsRequest", R"({"versionIos":"9.9.9","versionAndroid":")" + serverVersion + R"("})");
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    Tessary::Application::UpdateCheckerView* updateView = nullptr;
    Tessary::Application::Install::States::UpdateDatabaseState state;
    int completed = 0;
};

TEST_F(UpdateDatabase, AsksForPurchasesThenSettingsAndStoresBoth) {
    AnswerBoth(platform::Device::ApplicationVersion());
    ASSERT_EQ(server->sent.size(), 2u);
    EXPECT_EQ(server->sent[0].code, RequestCode::purchasesRequest);
    EXPECT_EQ(server->sent[1].code, RequestCode::settingsRequest);
    auto manager = ContainerManager::Get<Tessary::Application::ApplicationManager>();
    ASSERT_TRUE(manager->PlayerAccount()->Purchases);
    EXPECT_EQ(*manager->PlayerAccount()->Purchases, (std::vector<std::string>{"table_2", "tile_2"}));
    EXPECT_EQ(manager->GlobalSettings()->versionAndroid, platform::Device::ApplicationVersion());
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(updateView->ObjectToHide()->ActiveSelf());
}

TEST_F(UpdateDatabase, ANewerServerVersionClearsTheStoreAndShowsTheUpdateScreenForGood) {
    // Both stores are filled first, or finding the values gone afterwards would prove nothing.
    platform::KeyValueStore::Current().SetString("user_name", "a@b.cd");
    platform::SecureStore::Current()->Store("user_password", "secret");
    AnswerBoth("99.0.0");
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(updateView->ObjectToHide()->ActiveSelf());
    EXPECT_FALSE(platform::KeyValueStore::Current().Has("user_name"));
    EXPECT_FALSE(platform::SecureStore::Current()->Load("user_password"));
    // An error reply completes a state that is still listening, so a late one shows whether it has
    // let go.
    server->Deliver("error", "late");
    EXPECT_EQ(completed, 0) << "the state stopped listening when the screen came up";
    EXPECT_EQ(server->MessageGot.Count(), 0u);
}

TEST_F(UpdateDatabase, TheUpdateScreenStopsTheConnectionWatchdog) {
    auto* lost = Tessary::Application::ConnectionLostView::Create(&updateView->GetGameObject());
    ContainerManager::Add<Tessary::Application::ConnectionLostView>(ContainerManager::NonOwning(lost));
    // The watchdog is switched on before the replies arrive, so it is up to the state to stop it
    // when the update screen appears.
    lost->EnableConnectionCheck();
    AnswerBoth("99.0.0");
    Runner().RunSeconds(70);
    EXPECT_EQ(server->Count(RequestCode::ping), 0);
    EXPECT_FALSE(lost->ObjectToHide()->ActiveSelf()) << "the update screen stays the only screen";
}

TEST_F(UpdateDatabase, AnUnreadableVersionLetsStartUpGoOn) {
    // IsOlder has no answer for "beta", and the state treats that like an application that is up
    // to date.
    AnswerBoth("beta");
    EXPECT_EQ(completed, 1);
}

TEST_F(UpdateDatabase, EmptyRepliesWaitAndAnErrorCompletesOnce) {
    state.OnEnterState();
    server->Deliver("purchasesRequest", "");
    EXPECT_EQ(server->sent.size(), 1u) << "an empty purchases reply is not acted on";
    server->Deliver("error", "whatever");
    // This version would bring up the update screen if the state still listened after the error.
    server->Deliver("settingsRequest", R"({"versionAndroid":"99.0.0"})");
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(updateView->ObjectToHide()->ActiveSelf());
}

// Four requests go out in total: purchases on entry and again on the first reopening, then
// settings after the purchases reply and again on the second reopening. The third reopening comes
// after completion and adds none.
TEST_F(UpdateDatabase, AReopenedConnectionIsAskedAgainForTheAwaitedReplyOnly) {
    state.OnEnterState();
    server->ReportConnection(false, "closed");
    server->ReportConnection(true);
    EXPECT_EQ(server->Count(RequestCode::purchasesRequest), 2) << "the purchases reply was awaited";
    // An empty list is a reply and moves the state on, unlike the empty text in the test above.
    server->Deliver("purchasesRequest", "[]");
    server->ReportConnection(true);
    EXPECT_EQ(server->Count(RequestCode::purchasesRequest), 2);
    EXPECT_EQ(server->Count(RequestCode::settingsRequest), 2) << "then the settings reply";
    server->Deliver("settingsRequest", R"({"versionAndroid":"0.0.1"})");
    EXPECT_EQ(completed, 1);
    server->ReportConnection(true);
    EXPECT_EQ(server->sent.size(), 4u) << "a completed state asks for nothing";
    EXPECT_EQ(server->ConnectionResult.Count(), 0u);
}

TEST_F(UpdateDatabase, WithoutAServerOrApplicationManagerItWaitsSilently) {
    // With no server in the container, entering neither completes the state nor logs an error.
    ContainerManager::Remove<Tessary::Server::ServerBase>();
    state.OnEnterState();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

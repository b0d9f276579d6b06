/*
 * Tests the connection watchdog of ConnectionLostView against a recording server. Once the check
 * is enabled, pings go out on a fixed rhythm, and missing answers bring up first a popup and then
 * the full screen, while a pong starts the count again. Other tests cover the reload of the game
 * scene after a logged error, and the quit button, which clears the container, disconnects and
 * goes back to the start-up scene. Time passes only as the tests advance the runner.
 */
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/Time.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"

namespace {

using Container::ContainerManager;
using Tessary::Application::ConnectionLostView;
using Tessary::Server::RequestCode;
using testsupport::RecordingServer;

class Watchdog : public testsupport::EngineFixture {
protected:
    Watchdog() {
        engine::InstallUiSystems(Engine());
        // The scenes are empty because the tests look just at which scene gets loaded.
        for (const char* name : {"ApplicationInstaller", "MainMenu", "Game"}) Scenes().Register(name, [](engine::Scene&) {});
        auto* canvas = engine::Widgets::MakeCanvas("Holder", 1000);
        // The views are held below as raw pointers into this canvas, so it must survive the scene
        // changes that the tests cause.
        engine::GameObject::DontDestroyOnLoad(canvas);
        overlay = Tessary::Application::SceneLoadingView::Create(canvas);
        updateChecker = Tessary::Application::UpdateCheckerView::Create(canvas);
        view = ConnectionLostView::Create(canvas);
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
    }

    // Whether the screen and the popup are on.
    bool ScreenShown() const { return view->ObjectToHide()->ActiveSelf(); }
    bool PopupShown() const { return view->pureConnectionPopup->ActiveSelf(); }

    testsupport::TempDataFolder data;
    std::shared_ptr<RecordingServer> server = std::make_shared<RecordingServer>();
    Tessary::Application::SceneLoadingView* overlay = nullptr;
    Tessary::Application::UpdateCheckerView* updateChecker = nullptr;
    ConnectionLostView* view = nullptr;
};

TEST_F(Watchdog, WithoutAnswersThePopupComesAt13SecondsAndTheScreenAt63AfterTwelvePings) {
    struct Moment {
        double at;
        int pings;
        bool popup, screen;
    };
    // Pings go out at 3 seconds and then every 5, so the third falls at 13, together with the
    // popup, and the twelfth at 3 + 11 * 5 = 58. At 63, where a thirteenth would be due, the
    // screen replaces the popup and the count stays at 12. The moments sit just before and after
    // these steps.
    const Moment moments[] = {
        {2.9, 0, false, false}, {3.05, 1, false, false}, {12.9, 2, false, false}, {13.05, 3, true, false},
        {62.9, 12, true, false}, {63.05, 12, false, true}, {90.0, 12, false, true},
    };
    view->EnableConnectionCheck();
    double now = 0;
    for (const auto& m : moments) {
        // The times in the table count from the start, so only the difference from the previous
        // moment is run.
        Runner().RunSeconds(m.at - now);
        now = m.at;
        EXPECT_EQ(server->Count(RequestCode::ping), m.pings) << "at " << m.at;
        EXPECT_EQ(PopupShown(), m.popup) << "at " << m.at;
        EXPECT_EQ(ScreenShown(), m.screen) << "at " << m.at;
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(Watchdog, APongHidesThePopupAndStartsTheCountAgain) {
    view->EnableConnectionCheck();
    Runner().RunSeconds(13.1);
    ASSERT_TRUE(PopupShown());
    server->Deliver("pong");
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(view->Sended(), 0);
    // This reaches 73.1 seconds from the start, past the 63 at which the screen would have come
    // without the pong.
    Runner().RunSeconds(60);
    EXPECT_FALSE(ScreenShown()) << "twelve unanswered pings take a minute from the pong";
}

TEST_F(Watchdog, EnablingTwiceKeepsOneCheckAndOneSubscription) {
    view->EnableConnectionCheck();
    view->EnableConnectionCheck();
    // A second subscription would handle each server message twice.
    EXPECT_EQ(server->MessageGot.Count(), 1u);
    Runner().RunSeconds(3.1);
    EXPECT_EQ(server->Count(RequestCode::ping), 1);
}

TEST_F(Watchdog, ShowStopsThePings) {
    view->EnableConnectionCheck();
    Runner().RunSeconds(8.1);
    view->Show();
    Runner().RunSeconds(30);
    // The two pings are those of seconds 3 and 8; the 30 seconds after Show add none.
    EXPECT_EQ(server->Count(RequestCode::ping), 2);
    EXPECT_TRUE(ScreenShown());
    EXPECT_EQ(server->MessageGot.Count(), 0u);
}

TEST_F(Watchdog, AnErrorLoggedInTheGameSceneReloadsItAtNormalSpeed) {
    Tessary::Application::ScenesLoader::LoadScene("Game", Tessary::Application::LoadingType::Default, false);
    int gameLoads = 0;
    // Connected after the first load, so only reloads are counted. The check is never enabled in
    // this test: the reaction to errors works without it.
    engine::ScopedConnection loads = Scenes().SceneLoaded.Add([&](const std::string& n) { gameLoads += n == "Game"; });
    // A slowed clock makes the return to normal speed visible at the end.
    engine::Time::SetTimeScale(0.25);
    engine::Log::Warning("only a warning");
    Runner().RunFrames(3);
    EXPECT_EQ(gameLoads, 0);
    engine::Log::Exception("table state broken");
    Runner().RunFrames(3);
    EXPECT_EQ(gameLoads, 1);
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(Watchdog, AnErrorOutsideTheGameSceneLoadsNothing) {
    Tessary::Application::ScenesLoader::LoadScene("MainMenu", Tessary::Application::LoadingType::Default, false);
    int loadsSeen = 0;
    engine::ScopedConnection loads = Scenes().SceneLoaded.Add([&](const std::string&) { ++loadsSeen; });
    engine::Log::Error("menu trouble");
    Runner().RunFrames(3);
    EXPECT_EQ(loadsSeen, 0);
}

// The five that stay are the overlay, the update checker, the connection-lost screen, the server
// and the application manager; Extra stands for everything else and must be disposed exactly once.
TEST_F(Watchdog, QuitKeepsFiveServicesDisconnectsAndRestartsStartUp) {
    // The canvas owns the views, so the container gets non-owning pointers and must not delete
    // them.
    ContainerManager::Add<Tessary::Application::SceneLoadingView>(ContainerManager::NonOwning(overlay));
    ContainerManager::Add<Tessary::Application::UpdateCheckerView>(ContainerManager::NonOwning(updateChecker));
    ContainerManager::Add<ConnectionLostView>(ContainerManager::NonOwning(view));
    ContainerManager::Add<Tessary::Application::ApplicationManager>(std::make_shared<Tessary::Application::ApplicationManager>());
    struct Extra : Container::IContainerItem {
        std::type_index ItemType() const override { return typeid(Extra); }
        void Dispose() override { ++disposed; }
        int disposed = 0;
    };
    auto extra = std::make_shared<Extra>();
    ContainerManager::Add<Extra>(extra);
    view->EnableConnectionCheck();
    // The screen is put up first, so that finding it hidden after the quit proves something.
    view->Show();

    view->OnQuitButtonClicked();

    EXPECT_EQ(extra->disposed, 1);
    EXPECT_FALSE(ContainerManager::Contains<Extra>());
    EXPECT_TRUE(ContainerManager::Contains<Tessary::Application::SceneLoadingView>());
    EXPECT_TRUE(ContainerManager::Contains<Tessary::Application::UpdateCheckerView>());
    EXPECT_TRUE(ContainerManager::Contains<Tessary::Server::ServerBase>());
    EXPECT_TRUE(ContainerManager::Contains<ConnectionLostView>());
    EXPECT_TRUE(ContainerManager::Contains<Tessary::Application::ApplicationManager>());
    EXPECT_EQ(server->disconnects, 1);
    EXPECT_FALSE(ScreenShown());
    // The overlay is already up when the click handler returns, before any frame has run.
    EXPECT_TRUE(overlay->ObjectToHide()->ActiveSelf());
    Runner().RunFrames(2);
    EXPECT_EQ(Scenes().ActiveSceneName(), "ApplicationInstaller");
}

}  // namespace

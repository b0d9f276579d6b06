/*
 * Checks scene loading behind an overlay: when a load takes place, how a second request is held
 * off, and how the overlay is shown, switched and hidden. The fixture registers three scenes that
 * count their builds and carry a component which hides the overlay when it starts. ScenesLoader is
 * static and reaches the overlay through the container, so a test that needs one registers it
 * before asking for a load. An asynchronous load completes in a later frame, a synchronous one
 * inside the call.
 */
#include "application/localization/LocalizationManager.h"
#include "application/scenes/SceneLauncherButton.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "engine/ui/Button.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using engine::GameObject;
using Tessary::Application::ApplicationScenes;
using Tessary::Application::LoadingType;
using Tessary::Application::SceneLauncherButton;
using Tessary::Application::SceneLoadingView;
using Tessary::Application::ScenesLoader;

// Counts the room exits it is asked for; sends nothing anywhere.
class RoomExitCounter : public Tessary::Server::ServerBase {
public:
    void Connect() override {}
    void LeaveRoom() override { ++leaves; }
    void Send(Tessary::Server::RequestCode, const std::string&, std::shared_ptr<const std::vector<std::uint8_t>>) override {}
    int leaves = 0;

protected:
    void DoUpdate() override {}
};

// Hides the registered overlay when its scene starts, as each screen does once it is ready.
class HidesOverlayOnStart : public engine::Component {
protected:
    void OnStart() override {
        // The check is needed because some tests load scenes with no overlay registered.
        if (ContainerManager::Contains<SceneLoadingView>()) ContainerManager::Get<SceneLoadingView>()->Hide();
    }
};

class SceneLoading : public testsupport::EngineFixture {
protected:
    SceneLoading() {
        for (const char* name : {"ApplicationInstaller", "MainMenu", "Game"})
            Scenes().Register(name, [this, name](engine::Scene&) {
                ++builds[name];
                GameObject* canvas = engine::Widgets::MakeCanvas(std::string(name) + " Canvas");
                canvas->AddComponent<HidesOverlayOnStart>();
            });
        // Gives the tests a known starting scene through the engine's own loader, so the loading
        // guard of ScenesLoader is not involved.
        Scenes().LoadScene("ApplicationInstaller");
    }
    ~SceneLoading() override { ContainerManager::Clear(); }

    // The overlay as the launcher makes it: kept across loads, registered under its class.
    SceneLoadingView* MakeOverlay() {
        SceneLoadingView* view = SceneLoadingView::Create();
        GameObject::DontDestroyOnLoad(&view->GetGameObject());
        // The view belongs to its game object, so the container gets a pointer that does not own
        // it; an owning one would delete the view a second time.
        ContainerManager::Add<SceneLoadingView>(ContainerManager::NonOwning(view));
        return view;
    }
    // A null pointer counts as not visible, and so does an active object under an inactive parent.
    static bool Visible(const engine::Ptr<GameObject>& o) { return o && o->ActiveInHierarchy(); }

    std::map<std::string, int> builds;
};

TEST_F(SceneLoading, AnAsynchronousLoadShowsTheOverlayAndTheNextSceneHidesIt) {
    SceneLoadingView* overlay = MakeOverlay();
    // Hidden first, so that the active overlay seen after the call can only come from the load.
    overlay->Hide();
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
    EXPECT_TRUE(overlay->GetGameObject().ActiveSelf()) << "shown as soon as the load starts";
    EXPECT_EQ(Scenes().ActiveSceneName(), "ApplicationInstaller") << "never loaded inside the call";
    EXPECT_TRUE(ScenesLoader::isLoading());
    // This one frame both loads the main menu and starts its components, one of which hides the
    // overlay.
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(ScenesLoader::isLoading());
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf()) << "the main menu hid it when it started";
    EXPECT_EQ(ScenesLoader::CurrentSceneName(), "MainMenu");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SceneLoading, OnlyOneAsynchronousLoadRunsAtATime) {
    MakeOverlay();
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
    // Dropped as a whole while the first load is pending: neither its scene nor its mode is kept
    // for later.
    ScenesLoader::LoadScene(ApplicationScenes::Game, LoadingType::GameScene, true);
    EXPECT_EQ(ContainerManager::Get<SceneLoadingView>()->buttons->ActiveSelf(), false)
        << "the ignored request's mode is not applied";
    // Extra frames give a request that had been queued time to show itself as a build of Game.
    Runner().RunFrames(3);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(builds["Game"], 0);
    ScenesLoader::LoadScene(ApplicationScenes::Game, LoadingType::Default, true);
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game") << "free again after the load";
}

TEST_F(SceneLoading, ASynchronousLoadDuringAnAsynchronousOneLoadsAtOnceAndClearsTheGuard) {
    ScenesLoader::LoadScene(ApplicationScenes::Game, LoadingType::Default, true);
    // Overtakes the pending load. The guard is cleared by the first scene that reports itself
    // loaded, whichever it is, so isLoading turns false here while Game is still to come and
    // replaces the main menu one frame later.
    ScenesLoader::LoadScene("MainMenu", LoadingType::Default, false);
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_FALSE(ScenesLoader::isLoading()) << "the first scene-loaded report clears it";
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game") << "the asynchronous load still completes";
}

TEST_F(SceneLoading, WithoutAnOverlayTheLoadStillRuns) {
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::GameScene, true);
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SceneLoading, TheOverlayModesSwitchTextButtonAndDots) {
    testsupport::TempDataFolder data;
    auto texts = std::make_shared<Tessary::Localization::LocalizationManager>("id,en\nID_MATCHING_PLAYERS,Finding players\n");
    ContainerManager::Add<Tessary::Localization::LocalizationManager>(texts);
    SceneLoadingView* overlay = MakeOverlay();
    struct Step {
        LoadingType mode;
        const char* text;
        bool extras;
    };
    // Default comes back after GameScene to show that the text, button and dots are reset and not
    // merely left at their first state. Simple also uses the full-screen root, so the simple root
    // stays hidden in each step.
    const Step steps[] = {{LoadingType::Default, "", false},
                          {LoadingType::GameScene, "Finding players", true},
                          {LoadingType::Default, "", false},
                          {LoadingType::Simple, "", false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(Common::Serialization::EnumToString(s.mode));
        overlay->Show(s.mode);
        EXPECT_TRUE(overlay->GetGameObject().ActiveSelf());
        EXPECT_TRUE(Visible(overlay->fullScreenLoadingRoot));
        EXPECT_FALSE(Visible(overlay->simpleLoadingRoot));
        EXPECT_EQ(overlay->loadingText->GetText(), s.text);
        EXPECT_EQ(Visible(overlay->buttons), s.extras);
        EXPECT_EQ(Visible(overlay->dots), s.extras);
    }
    overlay->Hide();
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf());
}

TEST_F(SceneLoading, TheExitButtonLeavesTheRoomAndGoesBackToTheMainMenu) {
    auto server = std::make_shared<RoomExitCounter>();
    ContainerManager::Add<Tessary::Server::ServerBase>(server);
    SceneLoadingView* overlay = MakeOverlay();
    overlay->Show(LoadingType::GameScene);
    engine::SimulatedInput::ClickOn(*overlay->buttons->FindChild("ExitButton"));
    // The click is handled in this frame: the room is left once and an asynchronous load begins.
    // The scene itself changes only in the next frame.
    Runner().Step();
    EXPECT_EQ(server->leaves, 1);
    EXPECT_TRUE(ScenesLoader::isLoading());
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "MainMenu");
}

TEST_F(SceneLoading, TheOverlayLeavesTheContainerWhenDestroyed) {
    SceneLoadingView* overlay = MakeOverlay();
    GameObject::Destroy(&overlay->GetGameObject());
    // The container holds a non-owning pointer, so the view has to take its own entry out as it is
    // destroyed. A leftover entry would dangle, and the load below would reach for it.
    Runner().Step();
    EXPECT_FALSE(ContainerManager::Contains<SceneLoadingView>());
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
    Runner().Step();
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SceneLoading, ALauncherButtonLoadsItsScene) {
    GameObject* canvas = engine::Widgets::MakeCanvas("Buttons");
    auto* button = engine::Widgets::MakeButton(canvas, "Play", "Play", {300, 100});
    auto* launcher = button->GetGameObject().AddComponent<SceneLauncherButton>();
    launcher->targetScene = ApplicationScenes::Game;
    // Without the asynchronous path, one frame is enough for both the click and the load; the exit
    // button above needs two.
    launcher->ascyncLoad = false;
    engine::SimulatedInput::ClickOn(button->GetGameObject());
    Runner().Step();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
}

}  // namespace

// The launcher on the start-up scene: the process-wide screens it makes on the first load, and
// what every later load of that scene (each restart of the client) keeps.
#include "application/launcher/ApplicationLauncher.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/Scene.h"
#include "foundation/container/ContainerManager.h"
#include "tests/support/EngineFixture.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using engine::GameObject;
using Tessary::Application::ApplicationLauncher;
using Tessary::Application::ApplicationScenes;
using Tessary::Application::ConnectionLostView;
using Tessary::Application::InstallStates;
using Tessary::Application::LoadingType;
using Tessary::Application::SceneLoadingView;
using Tessary::Application::ScenesLoader;
using Tessary::Application::UpdateCheckerView;

// Which of the three process-wide screens the container holds at one moment.
struct Held {
    bool overlay = false;
    bool connectionLost = false;
    bool updateChecker = false;
    bool operator==(const Held&) const = default;
    friend void PrintTo(const Held& h, std::ostream* os) {
        *os << "{overlay " << h.overlay << ", connection lost " << h.connectionLost << ", update checker "
            << h.updateChecker << "}";
    }
};

Held HeldNow() {
    return {ContainerManager::Contains<SceneLoadingView>(), ContainerManager::Contains<ConnectionLostView>(),
            ContainerManager::Contains<UpdateCheckerView>()};
}

const Held allThree{true, true, true};

// Calls BecameVisible each time its object turns visible. Lives on the overlay of the holder.
class VisibilityProbe : public engine::Component {
public:
    std::function<void()> BecameVisible;

protected:
    void OnEnabled() override {
        if (BecameVisible) BecameVisible();
    }
};

// A start-up state: tells when it is entered; completes then, or later when told (as the text
// download does).
class StartUpState : public Common::FSM::IState {
public:
    StartUpState(std::function<void()> entered, bool completesAtOnce)
        : entered(std::move(entered)), completesAtOnce(completesAtOnce) {}
    void OnEnterState() override {
        if (entered) entered();
        if (completesAtOnce) StateComplete.Raise();
    }
    void OnExitState() override {}
    void Complete() { StateComplete.Raise(); }

private:
    std::function<void()> entered;
    bool completesAtOnce;
};

// Hides the registered overlay when its scene starts, as the main menu does once it is ready.
class HidesOverlayOnStart : public engine::Component {
protected:
    void OnStart() override {
        if (ContainerManager::Contains<SceneLoadingView>()) ContainerManager::Get<SceneLoadingView>()->Hide();
    }
};

// The start-up scene with its launcher and a main menu. Every run of the installer walks states
// that complete at once up to the last, which waits until the test completes it.
class LauncherTest : public testsupport::EngineFixture {
protected:
    LauncherTest() {
        ApplicationLauncher::PrepareProcess() = [this] { ++preparations; };
        ApplicationLauncher::SignInStep() = [](std::function<void()> signedIn) { signedIn(); };
        ApplicationLauncher::StatesFactory() = [this] {
            auto first = std::make_shared<StartUpState>(
                [this] {
                    heldWhenStartUpBegan.push_back(HeldNow());
                    overlayUpWhenStartUpBegan.push_back(OverlayUp());
                },
                true);
            auto instant = [] { return std::make_shared<StartUpState>(nullptr, true); };
            lastStates.push_back(std::make_shared<StartUpState>(nullptr, false));
            return InstallStates{first, instant(), instant(), instant(), instant(), lastStates.back()};
        };
        Scenes().Register("ApplicationInstaller", [this](engine::Scene&) {
            auto* launcher = GameObject::Create("ApplicationLauncher")->AddComponent<ApplicationLauncher>();
            launcher->sceneLoadingHolder = HolderTemplate();
        });
        Scenes().Register("MainMenu",
                          [](engine::Scene&) { GameObject::Create("MainMenu")->AddComponent<HidesOverlayOnStart>(); });
    }
    ~LauncherTest() override {
        // The platform's preparation is the application's setting, not reset with the process.
        ApplicationLauncher::PrepareProcess() = nullptr;
        ContainerManager::Clear();
    }

    // The holder the program uses (overlay, forced-update and connection-lost screens), with the
    // overlay hidden until something shows it and a probe on it noting what was registered then.
    engine::Prefab HolderTemplate() {
        return {"SceneLoadingHolder", [this](GameObject& root) {
                    ++holderBuilds;
                    SceneLoadingView* overlay = SceneLoadingView::Create(&root);
                    UpdateCheckerView::Create(&root);
                    ConnectionLostView::Create(&root);
                    overlay->GetGameObject().SetActive(false);
                    overlay->GetGameObject().AddComponent<VisibilityProbe>()->BecameVisible = [this] {
                        heldWhenOverlayShown.push_back(HeldNow());
                    };
                }};
    }

    // Every overlay in the loaded scenes, registered or not.
    std::vector<SceneLoadingView*> Overlays() {
        std::vector<SceneLoadingView*> out;
        for (engine::Scene* scene : Scenes().LoadedScenes())
            for (GameObject* root : scene->Roots())
                for (SceneLoadingView* view : root->GetComponentsInChildren<SceneLoadingView>(true)) out.push_back(view);
        return out;
    }
    static bool OverlayUp() {
        if (!ContainerManager::Contains<SceneLoadingView>()) return false;
        auto overlay = ContainerManager::Get<SceneLoadingView>();
        return overlay->GetGameObject().ActiveInHierarchy() && overlay->fullScreenLoadingRoot &&
               overlay->fullScreenLoadingRoot->ActiveInHierarchy();
    }
    // Completes the text download of the latest run: start-up ends and asks for the main menu.
    void FinishStartUp() {
        ASSERT_FALSE(lastStates.empty());
        lastStates.back()->Complete();
        ASSERT_TRUE(ScenesLoader::isLoading());
        Runner().Step();
        ASSERT_EQ(Scenes().ActiveSceneName(), "MainMenu");
    }

    int preparations = 0;
    int holderBuilds = 0;
    std::vector<Held> heldWhenOverlayShown;
    std::vector<Held> heldWhenStartUpBegan;
    std::vector<bool> overlayUpWhenStartUpBegan;
    std::vector<std::shared_ptr<StartUpState>> lastStates;
};

TEST_F(LauncherTest, TheFirstLoadShowsTheOverlayBeforeRegisteringTheScreensAndThenStartsUp) {
    Scenes().LoadScene("ApplicationInstaller");

    ASSERT_FALSE(heldWhenOverlayShown.empty()) << "the launcher shows the overlay itself";
    EXPECT_EQ(heldWhenOverlayShown.front(), Held{}) << "visible before any of the screens is registered";
    ASSERT_EQ(heldWhenStartUpBegan.size(), 1u);
    EXPECT_EQ(heldWhenStartUpBegan[0], allThree) << "all three registered before the installer runs";
    EXPECT_TRUE(overlayUpWhenStartUpBegan[0]);
    EXPECT_EQ(preparations, 1);
    EXPECT_EQ(holderBuilds, 1);

    // The registered screens are the holder's, and the overlay is up in its Default mode.
    std::vector<SceneLoadingView*> overlays = Overlays();
    ASSERT_EQ(overlays.size(), 1u);
    GameObject* holder = overlays[0]->GetGameObject().Parent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(ContainerManager::Get<SceneLoadingView>().get(), overlays[0]);
    EXPECT_EQ(ContainerManager::Get<ConnectionLostView>().get(), holder->GetComponentInChildren<ConnectionLostView>(true));
    EXPECT_EQ(ContainerManager::Get<UpdateCheckerView>().get(), holder->GetComponentInChildren<UpdateCheckerView>(true));
    EXPECT_TRUE(OverlayUp());
    EXPECT_FALSE(overlays[0]->buttons->ActiveSelf()) << "no exit button in the Default mode";
    EXPECT_FALSE(ApplicationLauncher::firstLaunch());

    // Start-up ends in the main menu; the holder and its registrations survive the scene change.
    FinishStartUp();
    ASSERT_EQ(Overlays().size(), 1u);
    EXPECT_EQ(Overlays()[0], overlays[0]);
    EXPECT_EQ(HeldNow(), allThree);
    EXPECT_FALSE(overlays[0]->GetGameObject().ActiveSelf()) << "the main menu hid it";
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LauncherTest, TheFrameIsPutOnScreenWithTheOverlayUpBeforeStartUpsFirstStateRuns) {
    std::vector<bool> overlayUpAtFrame;
    std::vector<std::size_t> statesEnteredAtFrame;
    ApplicationLauncher::ShowFrameNow() = [&] {
        overlayUpAtFrame.push_back(OverlayUp());
        statesEnteredAtFrame.push_back(heldWhenStartUpBegan.size());
    };
    Scenes().LoadScene("ApplicationInstaller");
    ApplicationLauncher::ShowFrameNow() = nullptr;
    ASSERT_EQ(overlayUpAtFrame.size(), 1u);
    EXPECT_TRUE(overlayUpAtFrame[0]);
    EXPECT_EQ(statesEnteredAtFrame[0], 0u) << "drawn before the first state (and its sign-in) ran";
    EXPECT_EQ(heldWhenStartUpBegan.size(), 1u);
}

// The ways the client restarts from the start-up scene.
struct Restart {
    const char* name;
    void (*run)();
    friend void PrintTo(const Restart& r, std::ostream* os) { *os << r.name; }
};

class LauncherRestartTest : public LauncherTest, public ::testing::WithParamInterface<Restart> {};

TEST_P(LauncherRestartTest, ALaterLoadRunsANewInstallerAndKeepsTheFirstScreens) {
    Scenes().LoadScene("ApplicationInstaller");
    FinishStartUp();
    engine::Ptr<SceneLoadingView> overlay(ContainerManager::Get<SceneLoadingView>().get());
    engine::Ptr<ConnectionLostView> connectionLost(ContainerManager::Get<ConnectionLostView>().get());
    engine::Ptr<UpdateCheckerView> updateChecker(ContainerManager::Get<UpdateCheckerView>().get());

    GetParam().run();
    Runner().Step();
    ASSERT_EQ(Scenes().ActiveSceneName(), "ApplicationInstaller");
    EXPECT_EQ(preparations, 2) << "prepared on every load";
    ASSERT_EQ(heldWhenStartUpBegan.size(), 2u) << "a new installer run";
    EXPECT_EQ(heldWhenStartUpBegan[1], allThree);
    EXPECT_TRUE(overlayUpWhenStartUpBegan[1]);
    FinishStartUp();

    EXPECT_EQ(holderBuilds, 1) << "no second holder";
    EXPECT_EQ(Overlays().size(), 1u);
    ASSERT_TRUE(overlay && connectionLost && updateChecker);
    EXPECT_EQ(ContainerManager::Get<SceneLoadingView>().get(), overlay.Get());
    EXPECT_EQ(ContainerManager::Get<ConnectionLostView>().get(), connectionLost.Get());
    EXPECT_EQ(ContainerManager::Get<UpdateCheckerView>().get(), updateChecker.Get());
    EXPECT_EQ(log.Errors(), 0) << "nothing registered twice";
}

INSTANTIATE_TEST_SUITE_P(
    Restarts, LauncherRestartTest,
    ::testing::Values(
        // Sign-out, account deletion and the developer server picker load the start-up scene.
        Restart{"StartUpSceneLoaded",
                [] { ScenesLoader::LoadScene(ApplicationScenes::ApplicationInstaller, LoadingType::Default, true); }},
        // Quitting the connection-lost screen empties the container but for the screens first.
        Restart{"ConnectionLostQuit", [] { ContainerManager::Get<ConnectionLostView>()->OnQuitButtonClicked(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

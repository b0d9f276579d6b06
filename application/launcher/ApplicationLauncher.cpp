/*
 * Starts the application from its first scene: prepares the process, puts up the process-wide
 * screens, runs an installer and loads the main menu when that completes. The screens are created
 * and registered in the container once per process, while each launch gets a new installer. The
 * replaceable steps are function-local statics, read at the moment they are needed, so they must
 * be set before the launcher is created.
 */
#include "application/launcher/ApplicationLauncher.h"

#include "application/install/InstallSequence.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "foundation/container/ContainerManager.h"

namespace Tessary::Application {

// The initialiser runs once, on first use, and registers a hook that puts the starting value back.
// The hook calls this same function, so it must not run until the initialiser has returned.
bool& ApplicationLauncher::firstLaunch() {
    static bool value = [] {
        engine::ProcessState::AddResetHook("ApplicationLauncher.firstLaunch", [] { firstLaunch() = true; });
        return true;
    }();
    return value;
}

// Returned by reference so that a caller can replace the factory; the reset hook restores the real
// one. LaunchApplication copies the factory into each installer, so a change affects later runs
// and not the current one.
ApplicationInstaller::StatesFactory& ApplicationLauncher::StatesFactory() {
    static ApplicationInstaller::StatesFactory factory = [] {
        engine::ProcessState::AddResetHook("ApplicationLauncher.StatesFactory", [] { StatesFactory() = Install::MakeInstallStates; });
        return ApplicationInstaller::StatesFactory(Install::MakeInstallStates);
    }();
    return factory;
}

ApplicationInstaller::SignInStep& ApplicationLauncher::SignInStep() {
    static ApplicationInstaller::SignInStep step = [] {
        engine::ProcessState::AddResetHook("ApplicationLauncher.SignInStep", [] { SignInStep() = Install::SignIn; });
        return ApplicationInstaller::SignInStep(Install::SignIn);
    }();
    return step;
}

// Empty until the application sets it, so the caller tests it before calling; no reset hook is
// registered here.
std::function<void()>& ApplicationLauncher::PrepareProcess() {
    static std::function<void()> prepare;
    return prepare;
}

std::function<void()>& ApplicationLauncher::ShowFrameNow() {
    static std::function<void()> show;
    return show;
}

// The order matters: the screens must be registered before the installer runs, because a failing
// sign-in looks for the connection-lost screen in the container.
void ApplicationLauncher::OnCreated() {
    if (PrepareProcess()) PrepareProcess()();
    if (firstLaunch()) CreateSceneLoadingHolder();
    // The sign-in blocks until its reply or time-out: the overlay must be on screen before it.
    if (ShowFrameNow()) ShowFrameNow()();
    LaunchApplication();
}

void ApplicationLauncher::CreateSceneLoadingHolder() {
    using Container::ContainerManager;
    auto* holder = engine::GameObject::Instantiate(sceneLoadingHolder);
    // Leaves firstLaunch true when no holder could be made, so the next load tries again.
    if (!holder) return;
    holder->Transform().ResetLocal();
    auto* overlay = holder->GetComponentInChildren<SceneLoadingView>(true);
    if (overlay) overlay->Show(LoadingType::Default);
    auto* connectionLost = holder->GetComponentInChildren<ConnectionLostView>(true);
    auto* updateChecker = holder->GetComponentInChildren<UpdateCheckerView>(true);
    firstLaunch() = false;
    // The holder keeps ownership of its components and the container gets non-owning pointers. A
    // screen the template lacks is not registered, which is why users ask Contains first.
    if (overlay) ContainerManager::Add<SceneLoadingView>(ContainerManager::NonOwning(overlay));
    if (connectionLost) ContainerManager::Add<ConnectionLostView>(ContainerManager::NonOwning(connectionLost));
    if (updateChecker) ContainerManager::Add<UpdateCheckerView>(ContainerManager::NonOwning(updateChecker));
    // The registered pointers refer into this holder, so it has to outlive the start-up scene.
    engine::GameObject::DontDestroyOnLoad(holder);
}

void ApplicationLauncher::LaunchApplication() {
    // An earlier run's machine is disposed before its installer is replaced, so two runs do not go
    // on side by side.
    if (applicationInstaller) applicationInstaller->Dispose();
    applicationInstaller = std::make_shared<ApplicationInstaller>(StatesFactory(), SignInStep());
    // Added before Install, which may raise the signal before it returns.
    applicationInstaller->InstallComplete.Add(this, &ApplicationLauncher::OnInstallComplete);
    // The installer may complete inside Install; keep it alive for the whole call.
    auto running = applicationInstaller;
    running->Install();
}

void ApplicationLauncher::OnInstallComplete() {
    // Only disposed here, not released: this runs inside the installer's own call chain.
    applicationInstaller->InstallComplete.Remove(this, &ApplicationLauncher::OnInstallComplete);
    // The machine is disposed before the main menu is loaded, so the finished run is shut down by
    // the time the scenes change.
    applicationInstaller->Dispose();
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
}

// Covers a scene that goes away in the middle of a run; after a completed run this disposes the
// installer a second time.
void ApplicationLauncher::OnDestroyed() {
    if (applicationInstaller) applicationInstaller->Dispose();
}

}  // namespace Tessary::Application

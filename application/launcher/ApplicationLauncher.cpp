#include "application/launcher/ApplicationLauncher.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ProcessState.h"

namespace Tessary::Application {

bool& ApplicationLauncher::firstLaunch() {
    static bool value = [] {
        engine::ProcessState::AddResetHook("ApplicationLauncher.firstLaunch", [] { firstLaunch() = true; });
        return true;
    }();
    return value;
}

ApplicationInstaller::StatesFactory& ApplicationLauncher::StatesFactory() {
    static ApplicationInstaller::StatesFactory factory;
    return factory;
}

ApplicationInstaller::SignInStep& ApplicationLauncher::SignInStep() {
    static ApplicationInstaller::SignInStep step;
    return step;
}

std::function<void()>& ApplicationLauncher::PrepareProcess() {
    static std::function<void()> prepare;
    return prepare;
}

void ApplicationLauncher::OnCreated() {
    if (PrepareProcess()) PrepareProcess()();
    if (firstLaunch()) CreateSceneLoadingHolder();
    LaunchApplication();
}

void ApplicationLauncher::CreateSceneLoadingHolder() {
    auto* holder = engine::GameObject::Instantiate(sceneLoadingHolder);
    if (!holder) return;
    holder->Transform().ResetLocal();
    firstLaunch() = false;
    // TODO(issue 6, issue 8): show the loading overlay and register the three screens.
    engine::GameObject::DontDestroyOnLoad(holder);
}

void ApplicationLauncher::LaunchApplication() {
    if (applicationInstaller) applicationInstaller->Dispose();
    applicationInstaller = std::make_shared<ApplicationInstaller>(StatesFactory(), SignInStep());
    applicationInstaller->InstallComplete.Add(this, &ApplicationLauncher::OnInstallComplete);
    // The installer may complete inside Install; keep it alive for the whole call.
    auto running = applicationInstaller;
    running->Install();
}

void ApplicationLauncher::OnInstallComplete() {
    // Only disposed here, not released: this runs inside the installer's own call chain.
    applicationInstaller->InstallComplete.Remove(this, &ApplicationLauncher::OnInstallComplete);
    applicationInstaller->Dispose();
    // TODO(issue 6): load the main menu through ScenesLoader with the Default overlay.
    if (auto* engine = engine::Engine::Current()) engine->Scenes().LoadSceneAsync("MainMenu");
}

void ApplicationLauncher::OnDestroyed() {
    if (applicationInstaller) applicationInstaller->Dispose();
}

}  // namespace Tessary::Application

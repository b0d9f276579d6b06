/*
 * Connects lower layers to the shell by assigning callbacks to their static hooks. Each callback
 * looks up its service in the container when it runs, not when it is installed, so installation
 * may come before registration and a later replacement is picked up.
 */
#include "application/services/ShellHooks.h"

#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/effects/SoundSettings.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/signin/AuthorizationState.h"

namespace Tessary::Application {
namespace {

}  // namespace

// Plain assignment replaces the earlier callback, which is why a repeated call adds nothing twice.
void InstallShellHooks() {
    Server::GoConnector::GameSceneReload() = [] {
        ScenesLoader::LoadScene(ApplicationScenes::Game, LoadingType::Default, true);
    };
    Server::GoConnector::ShowConnectionLost() = [] {
        if (auto screen = Container::ContainerManager::Registered<ConnectionLostView>()) screen->Show();
    };
    using Install::States::AuthorizationState;
    AuthorizationState::ShowLoadingOverlay() = [] {
        if (auto overlay = Container::ContainerManager::Registered<SceneLoadingView>()) overlay->Show(LoadingType::Default);
    };
    AuthorizationState::HideLoadingOverlay() = [] {
        if (auto overlay = Container::ContainerManager::Registered<SceneLoadingView>()) overlay->Hide();
    };
    // Sound effects follow the player's settings; without an application manager, the defaults.
    Common::Effects::SoundSettings::Provider() = [] {
        // A missing manager and a manager without settings are handled alike: a freshly made
        // settings object supplies the defaults.
        auto manager = Container::ContainerManager::Registered<ApplicationManager>();
        auto settings = manager && manager->ApplicationSettings() ? manager->ApplicationSettings()
                                                                  : std::make_shared<ApplicationSettings>();
        // The reader shares ownership of the settings object and reads IsSoundsOn at each call.
        // Switching sounds on that same object therefore takes effect at once, while a different
        // settings object is seen only after the provider is asked again.
        return Common::Effects::SoundSettings::Reader([settings] { return settings->IsSoundsOn; });
    };
}

}  // namespace Tessary::Application

/*
 * Puts the services of start-up into the container and reports completion within the same call.
 * When start-up runs again the two managers are kept, while the server is replaced.
 */
#include "application/install/ApplicationManagerInstallState.h"

#include "application/advertisement/AdvertisementManager.h"
#include "foundation/container/ContainerManager.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoServer.h"

namespace Tessary::Application::Install::States {

using Container::ContainerManager;

void ApplicationManagerInstallState::OnEnterState() {
    if (!ContainerManager::Contains<ApplicationManager>())
        ContainerManager::Add<ApplicationManager>(std::make_shared<ApplicationManager>());
    // The old server is disconnected before it is removed, so its connection does not outlast its
    // registration; an entry that holds null is just removed.
    if (ContainerManager::Contains<Server::ServerBase>()) {
        if (auto old = ContainerManager::Get<Server::ServerBase>()) old->Disconnect();
        ContainerManager::Remove<Server::ServerBase>();
    }
    ContainerManager::Add<Server::ServerBase>(std::make_shared<Server::GoServer>());
    if (!ContainerManager::Contains<AdvertisementManager>())
        ContainerManager::Add<AdvertisementManager>(std::make_shared<AdvertisementManager>());
    StateComplete.Raise();
}

}  // namespace Tessary::Application::Install::States

/*
 * Connects the registered server and waits for one result. Success completes the step; failure
 * shows the connection-lost screen and leaves the step uncompleted. The server is held weakly, so
 * this state does not keep a replaced one alive.
 */
#include "application/install/ConnectToServerState.h"

#include "application/services/ConnectionLostView.h"
#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"

namespace Tessary::Application::Install::States {

using Container::ContainerManager;

void ConnectToServerState::OnEnterState() {
    // Entering again without an exit must not leave the earlier subscription behind.
    Unsubscribe();
    if (ContainerManager::Contains<Server::ServerBase>()) {
        if (auto registered = ContainerManager::Get<Server::ServerBase>()) {
            // Subscribed and remembered before Connect, so a result raised during that call is
            // heard and can still be unsubscribed.
            registered->ConnectionResult.Add(this, &ConnectToServerState::OnConnectionResultGot);
            server = registered;
            registered->Connect();
        }
    }
    if (ContainerManager::Contains<ConnectionLostView>())
        if (auto watchdog = ContainerManager::Get<ConnectionLostView>()) watchdog->EnableConnectionCheck();
}

void ConnectToServerState::OnConnectionResultGot(bool success, const std::optional<std::string>& error) {
    Unsubscribe();
    if (success) {
        StateComplete.Raise();
        return;
    }
    if (ContainerManager::Contains<ConnectionLostView>())
        if (auto screen = ContainerManager::Get<ConnectionLostView>()) screen->Show();
    engine::Log::Warning("ConnectToServerState: " + error.value_or(""));
}

void ConnectToServerState::OnExitState() { Unsubscribe(); }

void ConnectToServerState::Unsubscribe() {
    // A server that has been destroyed cannot be locked, and there is then nothing to remove.
    if (auto s = server.lock()) s->ConnectionResult.Remove(this, &ConnectToServerState::OnConnectionResultGot);
    server.reset();
}

}  // namespace Tessary::Application::Install::States

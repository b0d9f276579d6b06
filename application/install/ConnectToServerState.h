#pragma once

#include "foundation/fsm/IState.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary::Server {
class ServerBase;
}

namespace Tessary::Application::Install::States {

// Connects the registered game server and starts the connection watchdog; completes on a
// successful connection result. A failed result shows the connection-lost screen and start-up
// waits for its quit action. Main thread only.
class ConnectToServerState : public Common::FSM::IState {
public:
    ~ConnectToServerState() override { Unsubscribe(); }

    void OnEnterState() override;
    void OnExitState() override;

private:
    void OnConnectionResultGot(bool success, const std::optional<std::string>& error);
    void Unsubscribe();

    std::weak_ptr<Server::ServerBase> server;
};

}  // namespace Tessary::Application::Install::States

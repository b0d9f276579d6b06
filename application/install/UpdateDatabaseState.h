#pragma once

#include "foundation/fsm/IState.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary::Server {
class ServerBase;
}

namespace Tessary::Application::Install::States {

// Asks the server for the player's purchases and then for its settings, stores both, and
// compares the application's version with the server's current one: an older application clears
// the stored data and shows the forced-update screen, and start-up stops there. An "error" reply
// completes the state. While it waits, a reopened connection is asked again for the awaited reply.
// Completes at most once. Main thread only.
class UpdateDatabaseState : public Common::FSM::IState {
public:
    static constexpr double TIMEOUT = 3.0;

    ~UpdateDatabaseState() override { StopListening(); }

    void OnEnterState() override;
    void OnExitState() override;
    void OnLoadingErrorGot(const std::string&) {}

private:
    void OnMessageGot(const std::string& action, const std::string& data);
    void OnConnectionResultGot(bool success, const std::optional<std::string>& error);
    void OnPurchases(const std::string& data);
    void OnSettings(const std::string& data);
    void Complete();
    void StopListening();

    std::shared_ptr<Server::ServerBase> server;
    // The purchases have arrived; the settings reply is the one awaited.
    bool awaitingSettings = false;
};

}  // namespace Tessary::Application::Install::States

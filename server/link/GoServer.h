#pragma once

#include "engine/core/Signal.h"
#include "server/link/GoConnector.h"
#include "server/link/ServerBase.h"

#include <memory>

namespace Tessary::Server {

// The online game server: a GoConnector with its transport, and the message pump that raises at
// most one received envelope per frame as MessageGot. Main thread.
class GoServer : public ServerBase {
public:
    // A connector with the transport GoConnector::PROTOCOL names.
    GoServer();
    // A connector over `transport` (tests use a transport of their own).
    explicit GoServer(std::shared_ptr<IProtocol> transport);
    ~GoServer() override;

    void Connect() override;
    // Stops the pump and ends the transport for good: it is closed and never reopens.
    void Disconnect() override;
    // Closes the connection; the pump goes on and the transport may reopen with a new token.
    void DisconnectAsync() override;
    // Sends "leaveRoom" with empty data.
    void LeaveRoom() override;
    void Send(RequestCode requestCode, const std::string& data,
              std::shared_ptr<const std::vector<std::uint8_t>> additionalData = nullptr) override;
    bool IsConnected() const override;
    void CheckConnection() override;

    const std::shared_ptr<GoConnector>& Connector() const { return connector; }

protected:
    // Takes the oldest received text under the queue's lock, reads it as a Package and raises
    // MessageGot with it, all before the lock is let go. A text that is no envelope, or a
    // listener that throws, is logged as an error; the next frame goes on.
    void DoUpdate() override;

private:
    void Wire();

    std::shared_ptr<GoConnector> connector;
    engine::ScopedConnection connectedSubscription;
    engine::ScopedConnection errorSubscription;
};

}  // namespace Tessary::Server

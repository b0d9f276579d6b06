#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "server/link/GoConnector.h"
#include "server/link/HeldRequests.h"
#include "server/link/ServerBase.h"

#include <memory>
#include <vector>

namespace Tessary::Server {

// The online game server: a GoConnector with its transport, and the message pump that raises at
// most one received envelope per frame as MessageGot. Main thread.
//
// A sign-out or account deletion held while the socket reopens for another account is the last
// word of that account: Disconnect keeps the transport (and, through its timer, this server) for
// at most FarewellWait seconds so that the reopened socket carries it before it is ended.
class GoServer : public ServerBase {
public:
    // The longest an ended connection waits for its socket to reopen with a held sign-out or
    // deletion. Shorter than the transport's pause before a retry: the request goes only on the
    // attempt made with the token of the account that asked.
    static constexpr double FAREWELL_WAIT = 4;  // seconds
    // FAREWELL_WAIT unless a test shortens it.
    static double& FarewellWait();

    // A connector with the transport GoConnector::PROTOCOL names.
    GoServer();
    // A connector over `transport` (tests use a transport of their own).
    explicit GoServer(std::shared_ptr<IProtocol> transport);
    ~GoServer() override;

    void Connect() override;
    // Stops the pump and ends the transport for good: it is closed and never reopens. Held
    // requests are dropped, except a held "logoutUser" or "deleteUser": those go out on a fresh
    // socket opened now with the current token, and the transport ends once they are written or
    // after FarewellWait; that opening raises no ConnectionResult. Called again meanwhile, it
    // changes nothing.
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
    // Whether a held sign-out or deletion still waits for the reopened socket.
    bool SayingFarewell() const { return !farewell.empty(); }

protected:
    // Takes the oldest received text under the queue's lock, reads it as a Package and raises
    // MessageGot with it, all before the lock is let go. A text that is no envelope, or a
    // listener that throws, is logged as an error; the next frame goes on.
    void DoUpdate() override;

private:
    void Wire();
    void OnTransportConnected();
    // Takes the held sign-out and deletion requests out of the held queue and drops the rest.
    std::vector<HeldRequests::Request> TakeFarewell();
    // Waits for the reopened socket to carry `requests`; false when there is no engine to wait in.
    bool SayFarewellOnReopen(std::vector<HeldRequests::Request> requests);
    void EndFarewell();

    std::shared_ptr<GoConnector> connector;
    engine::ScopedConnection connectedSubscription;
    engine::ScopedConnection errorSubscription;
    // The requests Disconnect still owes the server, oldest first, and the bounds of that wait.
    std::vector<HeldRequests::Request> farewell;
    engine::Subscription farewellTimeout;
    engine::Subscription farewellQuit;
};

}  // namespace Tessary::Server

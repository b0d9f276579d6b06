#pragma once

#include "engine/core/Signal.h"
#include "server/link/IProtocol.h"
#include "server/link/ProtocolTypes.h"
#include "server/link/RequestCode.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tessary::Server {

// The received envelope texts of one connection, oldest first. Transports append from their I/O
// threads; the message pump takes them on the main thread; both under `lock`. Shared so that a
// late append from the I/O thread never outlives it.
struct MessageQueue {
    std::mutex lock;
    std::deque<std::string> items;
};

// Owns the transport chosen by PROTOCOL and the queue its received texts go into. Main thread
// (the queue excepted). The static settings IP, PORT and PROTOCOL are the game server's, changed
// only by the program's settings and the developer server picker.
class GoConnector {
public:
    // A transport error, raised on the main thread.
    engine::Signal<const std::string&> OnError;
    // The transport connected.
    engine::Signal<> OnConnected;

    // Builds the transport PROTOCOL names.
    GoConnector();
    // Uses `transport` instead (tests drive the connector with a transport of their own).
    explicit GoConnector(std::shared_ptr<IProtocol> transport);
    ~GoConnector();
    GoConnector(const GoConnector&) = delete;
    GoConnector& operator=(const GoConnector&) = delete;

    // The queue of received texts (also its lock).
    const std::shared_ptr<MessageQueue>& Queue() const { return queue; }

    bool IsConnected() const;
    // Connects the transport to IP and PORT (0 when PORT is no number) unless it is connected.
    void Connect();
    // Writes the envelope of (requestCode, data) to the transport; dropped when not connected.
    void Send(RequestCode requestCode, const std::string& data);
    // Unhooks from the transport, closes it and lets it go: a disconnected connector's transport
    // never reopens.
    void Disconnect();
    // Closes the connection but keeps the transport (which may reopen by itself).
    void DisconnectClient();
    // Closes the connection, whatever it is doing, and starts a fresh one at once with the
    // current token (a reopen that waits for a close event or a retry may come too late).
    void Reopen();
    void CheckConnection();

    // The transport, or null after Disconnect.
    const std::shared_ptr<IProtocol>& Transport() const { return client; }

    // The game server's host (also the REST host); may carry ":port".
    static std::string& IP();
    // The TCP port; "5000" by default.
    static std::string& PORT();
    static ProtocolTypes& PROTOCOL();

    // Installed by the application layer: reloads the game scene. A transport calls it when a
    // connection reopens while the game scene is active, so the table asks for its state again.
    static std::function<void()>& GameSceneReload();
    // Installed by the application layer: shows the connection-lost screen when one exists.
    static std::function<void()>& ShowConnectionLost();

    // Runs the game-scene reload hook when the active scene is the game scene.
    static void ReloadGameSceneIfActive();

private:
    void Hook();
    void Unhook();

    std::shared_ptr<MessageQueue> queue = std::make_shared<MessageQueue>();
    std::shared_ptr<IProtocol> client;
    std::vector<engine::Connection> connections;
    // Lets work posted to the main thread see whether this connector still lives.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tessary::Server

#pragma once

#include "engine/core/Signal.h"
#include "engine/core/Subscription.h"
#include "server/link/IProtocol.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class NetIo;
class WebSocketConnection;
}

namespace Tessary::Server {

// The WEB_SOCKET transport: the same TLS WebSocket as WebSocketNative, but brace-framed (reads
// of 4096 bytes are cut into envelopes by a BraceFramer and split at line ends), and it
// reconnects every RETRY_INTERVAL milliseconds without limit after a failed opening, a receive
// failure or a lost network. A close asked for by CloseConnectionAsync or started by the server
// ends it without reconnecting.
//
// Main thread: connecting, retries and network notifications run there; received texts are
// raised on the I/O thread; OnConnected is raised on the main thread. Create it with
// std::make_shared.
class WebSocketClient : public IProtocol, public std::enable_shared_from_this<WebSocketClient> {
public:
    static constexpr int MAX_RETRIES = 5;
    static constexpr int RETRY_INTERVAL = 3000;  // milliseconds
    static constexpr std::size_t RECEIVE_BUFFER = 4096;

    // The pause before a reconnection in milliseconds: RETRY_INTERVAL unless a test shortens it.
    static int& RetryInterval();

    WebSocketClient();
    ~WebSocketClient() override;

    bool IsConnected() const override;
    // Closes with 1000 "Closing connection"; no reconnection follows.
    void CloseConnectionAsync() override;
    void Connect(const std::string& ip, int port) override;
    void Send(const std::string& message) override;
    void CheckConnection() override {}

private:
    // Declared first: the connections borrow its context, so it goes last.
    std::shared_ptr<platform::NetIo> io;
    void Connect();
    void OnConnectCompleted(std::uint64_t attempt, bool opened);
    void OnReceiveFailed(std::uint64_t attempt);
    void HandleConnectError();
    void NetworkAvailabilityChanged(bool available);

    std::string _ip;
    std::shared_ptr<platform::WebSocketConnection> _webSocket;
    bool _inited = false;
    bool _stopReceiving = false;
    bool ended = false;
    std::uint64_t attempt = 0;
    engine::Subscription retryTimer;
    engine::ScopedConnection networkSubscription;
};

}  // namespace Tessary::Server

#pragma once

#include "engine/core/Subscription.h"
#include "server/link/IProtocol.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class NetIo;
class WebSocketConnection;
}

namespace Tessary::Server {

// The default transport (WEB_SOCKET2): a TLS WebSocket to "wss://" + ip + "/ws" that presents the
// account's token as "X-Auth" at every attempt, retries a failed opening up to MAX_RETRIES times
// RETRY_INTERVAL seconds apart, and reopens at once after a close while the application manager
// is registered. Each received message is one envelope text (no brace framing).
//
// Main thread: connecting, the open and close handling and the retry timer run there; received
// messages are raised on the I/O thread. Owns its socket; destroying the transport closes it for
// good. Create it with std::make_shared (posted work holds it weakly).
class WebSocketNative : public IProtocol, public std::enable_shared_from_this<WebSocketNative> {
public:
    static constexpr int MAX_RETRIES = 10;
    static constexpr double RETRY_INTERVAL = 5;  // seconds
    // A close this soon after its open counts as a failed attempt, so a server that accepts and
    // closes at once cannot drive an endless reconnect loop.
    static constexpr std::chrono::milliseconds QUICK_CLOSE{1000};

    // The pause between retries in seconds: RETRY_INTERVAL unless a test shortens it.
    static double& RetryInterval();

    WebSocketNative();
    ~WebSocketNative() override;

    bool IsConnected() const override;
    void CloseConnectionAsync() override;
    void Connect(const std::string& ip, int port) override;
    // Sends one text message unless a retry is pending or the socket is not open.
    void Send(const std::string& package) override;
    // Closes the socket so that the close handling reconnects.
    void CheckConnection() override;

    // Failed attempts since the last open.
    int RetryCount() const { return retryCount; }

private:
    // Declared first: the connections borrow its context, so it goes last.
    std::shared_ptr<platform::NetIo> io;
    void TryToConnect();
    void OnOpen(std::uint64_t attempt);
    void OnOpenFailed(std::uint64_t attempt, const std::string& error);
    void OnDisconnectedEvent(std::uint64_t attempt, int closeCode);
    void Shutdown();

    std::string _ip;
    std::shared_ptr<platform::WebSocketConnection> _webSocket;
    engine::Subscription _disposable;  // the pending retry timer
    bool retryPending = false;         // from a failed attempt until the next open
    int retryCount = 0;
    int quickCloses = 0;
    bool closeHandlerSubscribed = false;
    bool ended = false;
    std::uint64_t attempt = 0;
    std::chrono::steady_clock::time_point openedAt;
    engine::Subscription quitSubscription;
};

}  // namespace Tessary::Server

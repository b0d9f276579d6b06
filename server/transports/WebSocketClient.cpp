/*
 * Keeps a WebSocket going by starting a new attempt on a timer whenever one fails. Connect numbers
 * each attempt, and its callbacks carry that number to the main thread, where results of older
 * attempts are dropped. Openings that fail, receive errors and network loss all meet in
 * HandleConnectError, which schedules the next Connect.
 */
#include "server/transports/WebSocketClient.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/net/NetworkAvailability.h"
#include "platform/net/NetIo.h"
#include "platform/net/WebSocketConnection.h"
#include "server/link/BraceFramer.h"
#include "server/transports/TransportSupport.h"

namespace Tessary::Server {

int& WebSocketClient::RetryInterval() {
    // The initialiser runs once, at the first call, so the reset hook is added once. The hook
    // calls RetryInterval itself, which is valid only after this initialisation has finished.
    static int interval = [] {
        engine::ProcessState::AddResetHook("WebSocketClient", [] { RetryInterval() = RETRY_INTERVAL; });
        return RETRY_INTERVAL;
    }();
    return interval;
}

// The handler holds a bare `this`. networkSubscription is the last member declared, so it is
// destroyed first, while the members the handler uses still exist.
WebSocketClient::WebSocketClient()
    : networkSubscription(platform::NetworkAvailability::Changed().Add(
          [this](bool available) { NetworkAvailabilityChanged(available); })) {}

WebSocketClient::~WebSocketClient() {
    ended = true;
    retryTimer.Cancel();
    if (_webSocket) {
        _webSocket->Abandon();
        _webSocket->Close(1000, "Closing connection");
    }
}

bool WebSocketClient::IsConnected() const { return _webSocket && _webSocket->IsOpen(); }

void WebSocketClient::Connect(const std::string& ip, int /*port*/) {
    _ip = ip;
    Connect();
}

void WebSocketClient::Connect() {
    if (ended) return;
    if (_webSocket) _webSocket->Abandon();
    // If attempt 4 starts while 3 is still under way, a late failure of 3 no longer matches
    // `attempt` and cannot schedule a second retry.
    std::uint64_t current = ++attempt;
    std::weak_ptr<WebSocketClient> weak = weak_from_this();
    // One pending text per connection, used on the I/O thread only.
    auto framer = std::make_shared<BraceFramer>();
    platform::WebSocketConnection::Callbacks callbacks;
    callbacks.Opened = [weak, current] {
        PostToMain<WebSocketClient>(weak, [current](WebSocketClient& self) { self.OnConnectCompleted(current, true); });
    };
    callbacks.OpenFailed = [weak, current](const std::string&) {
        PostToMain<WebSocketClient>(weak, [current](WebSocketClient& self) { self.OnConnectCompleted(current, false); });
    };
    callbacks.Data = [weak, framer](std::string_view bytes, bool) {
        RunOnIo<WebSocketClient>(weak, [&](WebSocketClient& self) {
            for (const auto& text : framer->Append(bytes)) self.OnMessageReceived.Raise(text);
        });
    };
    callbacks.Error = [weak, current](const std::string&) {
        PostToMain<WebSocketClient>(weak, [current](WebSocketClient& self) { self.OnReceiveFailed(current); });
    };
    if (!io) io = platform::NetIo::Acquire();
    _webSocket = platform::WebSocketConnection::Create(*io, std::move(callbacks), RECEIVE_BUFFER);
    _webSocket->Connect(SocketUrl(_ip), AuthHeaders());
}

void WebSocketClient::OnConnectCompleted(std::uint64_t completed, bool opened) {
    if (ended || completed != attempt) return;
    if (!opened) return HandleConnectError();
    _inited = true;
    _stopReceiving = false;
    OnConnected.Raise();
}

void WebSocketClient::OnReceiveFailed(std::uint64_t failed) {
    // Once a close was requested or the network loss was handled, a receive error is only its
    // after-effect and must not start another retry.
    if (ended || failed != attempt || _stopReceiving) return;
    _webSocket->Close(1000, "Network connection lost");
    _stopReceiving = true;
    HandleConnectError();
}

void WebSocketClient::HandleConnectError() {
    if (ended) return;
    auto* scheduler = MainScheduler();
    if (!scheduler) return;
    // The interval is in milliseconds and the timer takes seconds: 3000 becomes 3.0. Dividing by
    // 1000.0 also keeps short intervals, as 50 gives 0.05 where integer division would give 0.
    retryTimer = scheduler->After(
        RetryInterval() / 1000.0, [this] { Connect(); }, engine::Clock::Real);
}

void WebSocketClient::NetworkAvailabilityChanged(bool available) {
    // Before the first successful open, failures already reach HandleConnectError through
    // OnConnectCompleted. The network coming back does nothing here, since the retry timer does
    // the reconnecting.
    if (ended || !_inited || available) return;
    if (_webSocket) _webSocket->Close(1000, "Network connection lost");
    _stopReceiving = true;
    HandleConnectError();
}

void WebSocketClient::CloseConnectionAsync() {
    // Without this, a retry already scheduled would open the socket again after the requested
    // close.
    retryTimer.Cancel();
    if (_webSocket) _webSocket->Close(1000, "Closing connection");
    _stopReceiving = true;
}

void WebSocketClient::Send(const std::string& message) {
    if (IsConnected()) _webSocket->Send(message);
}

}  // namespace Tessary::Server

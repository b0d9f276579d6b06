/*
 * Holds one WebSocket session open, with all its state changed on the main thread. Connect drops a
 * pending retry and calls TryToConnect, whose callbacks bring the attempt number back so that
 * events of a replaced socket are ignored. A failed opening waits for the retry timer, while the
 * close of an open session reconnects without a pause. Two counters, retryCount and quickCloses,
 * together bound these loops.
 */
#include "server/transports/WebSocketNative.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "platform/net/NetIo.h"
#include "platform/net/WebSocketConnection.h"
#include "server/link/GoConnector.h"
#include "server/link/Utf8Text.h"
#include "server/transports/TransportSupport.h"

namespace Tessary::Server {

double& WebSocketNative::RetryInterval() {
    // Set up once, at the first call, together with its reset hook; the hook uses RetryInterval
    // and so may run only after this has returned.
    static double interval = [] {
        engine::ProcessState::AddResetHook("WebSocketNative", [] { RetryInterval() = RETRY_INTERVAL; });
        return RETRY_INTERVAL;
    }();
    return interval;
}

WebSocketNative::WebSocketNative() = default;

WebSocketNative::~WebSocketNative() { Shutdown(); }

void WebSocketNative::Shutdown() {
    // Final: with `ended` set, Connect and TryToConnect return at once and the event handlers
    // ignore what is still posted. Both the destructor and the quit handler come through here.
    ended = true;
    closeHandlerSubscribed = false;
    _disposable.Cancel();
    quitSubscription.Cancel();
    if (_webSocket) {
        _webSocket->Abandon();
        _webSocket->Close(1000, "");
    }
}

bool WebSocketNative::IsConnected() const { return _webSocket && _webSocket->IsOpen(); }

void WebSocketNative::Connect(const std::string& ip, int /*port*/) {
    if (ended) return;
    _ip = ip;
    // Subscribes once; later calls find it active. If no engine is running yet, the next Connect
    // tries again.
    if (!quitSubscription.Active()) {
        if (auto* scheduler = MainScheduler()) {
            quitSubscription = scheduler->OnQuit([this] {
                // Quitting closes without reconnecting.
                Shutdown();
            });
        }
    }
    // This attempt replaces a pending retry, which would otherwise abandon it.
    _disposable.Cancel();
    TryToConnect();
}

void WebSocketNative::TryToConnect() {
    if (ended) return;
    engine::Log::Info("TRY");
    if (_webSocket) _webSocket->Abandon();
    std::uint64_t current = ++attempt;
    std::weak_ptr<WebSocketNative> weak = weak_from_this();
    platform::WebSocketConnection::Callbacks callbacks;
    callbacks.Opened = [weak, current] {
        PostToMain<WebSocketNative>(weak, [current](WebSocketNative& self) { self.OnOpen(current); });
    };
    callbacks.OpenFailed = [weak, current](const std::string& error) {
        PostToMain<WebSocketNative>(weak, [current, error](WebSocketNative& self) { self.OnOpenFailed(current, error); });
    };
    callbacks.Data = [weak](std::string_view bytes, bool) {
        // Each call is one whole message. A text message is already checked UTF-8; a binary one
        // may not be, and the rest of the client reads received texts as UTF-8.
        RunOnIo<WebSocketNative>(weak, [bytes](WebSocketNative& self) { self.OnMessageReceived.Raise(DecodeUtf8(bytes)); });
    };
    callbacks.Error = [weak](const std::string& error) {
        PostToMain<WebSocketNative>(weak, [error](WebSocketNative& self) {
            if (!self.ended) engine::Log::Warning("Error! " + error);
        });
    };
    callbacks.Closed = [weak, current](int code) {
        PostToMain<WebSocketNative>(weak, [current, code](WebSocketNative& self) { self.OnDisconnectedEvent(current, code); });
    };
    if (!io) io = platform::NetIo::Acquire();
    _webSocket = platform::WebSocketConnection::Create(*io, std::move(callbacks));
    _webSocket->Connect(SocketUrl(_ip), AuthHeaders());
}

void WebSocketNative::OnOpen(std::uint64_t opened) {
    if (ended || opened != attempt) return;
    // Arms the close handling. OnDisconnectedEvent clears the flag before it reconnects, so one
    // open leads to at most one reconnect.
    closeHandlerSubscribed = true;
    engine::Log::Info("CONNECTED");
    _disposable.Cancel();
    retryPending = false;
    // quickCloses is not reset here: a server that accepts and then closes would otherwise never
    // bring it above 1.
    retryCount = 0;
    openedAt = std::chrono::steady_clock::now();
    // Raised after retryPending is cleared, because Send drops texts while it is set and a handler
    // may want to send at once.
    OnConnected.Raise();
    GoConnector::ReloadGameSceneIfActive();
}

void WebSocketNative::OnOpenFailed(std::uint64_t failed, const std::string& error) {
    if (ended || failed != attempt) return;
    engine::Log::Warning(error);
    ++retryCount;
    retryPending = true;
    // Both kinds of failure share the limit: after 3 quick closes, the seventh failed opening
    // makes 7 + 3 = 10 and no timer is set. retryPending then stays true, so Send keeps dropping
    // texts until an attempt opens.
    if (retryCount + quickCloses >= MAX_RETRIES) return;
    auto* scheduler = MainScheduler();
    if (!scheduler) return;
    _disposable = scheduler->After(RetryInterval(), [this] { TryToConnect(); }, engine::Clock::Real);
}

void WebSocketNative::OnDisconnectedEvent(std::uint64_t closed, int /*closeCode*/) {
    if (ended || closed != attempt || !closeHandlerSubscribed) return;
    if (!ApplicationManagerRegistered()) return;
    closeHandlerSubscribed = false;
    engine::Log::Info("DISCONNECTED");
    // A close 400 ms after the open adds one; at exactly 1000 ms or later the count returns to 0.
    // The tenth quick close without such a reset ends the reconnecting.
    if (std::chrono::steady_clock::now() - openedAt < QUICK_CLOSE)
        ++quickCloses;
    else
        quickCloses = 0;
    if (quickCloses >= MAX_RETRIES) {
        engine::Log::Warning("The server closed every connection at once; not reconnecting");
        return;
    }
    TryToConnect();
}

void WebSocketNative::Send(const std::string& package) {
    if (retryPending || !IsConnected()) return;
    _webSocket->Send(package);
}

void WebSocketNative::CloseConnectionAsync() {
    // `ended` stays unset, so a later Connect still works.
    if (_webSocket) _webSocket->Close(1000, "");
}

void WebSocketNative::CheckConnection() {
    if (_webSocket) _webSocket->Close(1000, "");
}

}  // namespace Tessary::Server

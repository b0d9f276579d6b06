/*
 * Connects one transport to the rest of the client through signals and process-wide settings. Hook
 * subscribes to the transport: received texts go into a shared queue under its lock, while errors
 * and disconnects are posted to the main thread. Connect and Reopen read the host and port
 * settings on each call, but the protocol setting counts only at construction. After Disconnect
 * the transport is gone, and further calls to connect, send or reopen do nothing.
 */
#include "server/link/GoConnector.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/link/Package.h"
#include "server/transports/TCPClient.h"
#include "server/transports/WebSocketClient.h"
#include "server/transports/WebSocketNative.h"

#include <charconv>

#ifndef DOMINOES_DEFAULT_SERVER
#define DOMINOES_DEFAULT_SERVER "127.0.0.1"
#endif

namespace Tessary::Server {
namespace {

struct Settings {
    std::string ip = DOMINOES_DEFAULT_SERVER;
    std::string port = "5000";
    ProtocolTypes protocol = ProtocolTypes::WEB_SOCKET2;
    std::function<void()> gameSceneReload;
    std::function<void()> showConnectionLost;
};

Settings& GetSettings() {
    static Settings settings = [] {
        // Registered once, on first use. The reset assigns into the same object, so references
        // handed out by IP() and the other accessors stay valid.
        engine::ProcessState::AddResetHook("GoConnector", [] { GetSettings() = Settings{}; });
        return Settings{};
    }();
    return settings;
}

std::shared_ptr<IProtocol> MakeTransport(ProtocolTypes protocol) {
    switch (protocol) {
        case ProtocolTypes::TCP:
            return std::make_shared<TCPClient>();
        case ProtocolTypes::WEB_SOCKET2:
            return std::make_shared<WebSocketNative>();
        default:
            return std::make_shared<WebSocketClient>();
    }
}

int ParsePort(const std::string& text) {
    int port = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    // The whole text must be a number: "5000" gives 5000, while "80a" stops at the "a" and gives
    // 0, as do an empty text and a value too large for int.
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return port;
}

}  // namespace

std::string& GoConnector::IP() { return GetSettings().ip; }
std::string& GoConnector::PORT() { return GetSettings().port; }
ProtocolTypes& GoConnector::PROTOCOL() { return GetSettings().protocol; }
std::function<void()>& GoConnector::GameSceneReload() { return GetSettings().gameSceneReload; }
std::function<void()>& GoConnector::ShowConnectionLost() { return GetSettings().showConnectionLost; }

void GoConnector::ReloadGameSceneIfActive() {
    auto* engine = engine::Engine::Current();
    if (!engine || engine->Scenes().ActiveSceneName() != "Game") return;
    if (auto& reload = GameSceneReload()) reload();
}

GoConnector::GoConnector() : GoConnector(MakeTransport(PROTOCOL())) {}

// Hook runs in the body because it captures `queue` and `alive`, which must be initialized by
// then.
GoConnector::GoConnector(std::shared_ptr<IProtocol> transport) : client(std::move(transport)) { Hook(); }

GoConnector::~GoConnector() {
    *alive = false;
    Unhook();
}

void GoConnector::Hook() {
    if (!client) return;
    std::weak_ptr<bool> weakAlive = alive;
    connections.push_back(client->OnConnected.Add([this] { OnConnected.Raise(); }));
    // The posted task may run after this connector is gone, so it checks the weak flag before it
    // touches any member.
    connections.push_back(client->OnDisconnected.Add([this, weakAlive] {
        engine::MainThread::Post([this, weakAlive] {
            auto life = weakAlive.lock();
            if (!life || !*life) return;
            if (auto& show = ShowConnectionLost()) show();
            engine::Log::Info("Disconnected");
        });
    }));
    // Captures the queue rather than `this`, so an append from an I/O thread needs no living
    // connector.
    connections.push_back(client->OnMessageReceived.Add([queue = queue](const std::string& text) {
        {
            std::lock_guard lock(queue->lock);
            queue->items.push_back(text);
        }
        // The main thread reads the queue once a frame; a loop sleeping while nothing moves wakes.
        engine::MainThread::Wake();
    }));
    connections.push_back(client->OnLog.Add([](const std::string& line) { engine::Log::Info(line); }));
    // `error` is copied into the posted task, since the reference may not outlast this call.
    connections.push_back(client->OnError.Add([this, weakAlive](const std::string& error) {
        engine::MainThread::Post([this, weakAlive, error] {
            auto life = weakAlive.lock();
            if (!life || !*life) return;
            OnError.Raise(error);
        });
    }));
}

void GoConnector::Unhook() {
    for (auto& c : connections) c.Disconnect();
    connections.clear();
}

bool GoConnector::IsConnected() const { return client && client->IsConnected(); }

void GoConnector::Connect() {
    if (!client || client->IsConnected()) return;
    client->Connect(IP(), ParsePort(PORT()));
}

void GoConnector::Send(RequestCode requestCode, const std::string& data) {
    // Built before the connection check, so an invalid request code throws even when offline.
    Package package(requestCode, data);
    if (!IsConnected()) return;
    client->Send(Common::Serialization::JsonSerializer::Serialize(package));
}

void GoConnector::Disconnect() {
    if (!client) return;
    // Unhooked before closing, so nothing the transport raises while it closes reaches this
    // connector.
    Unhook();
    if (client->IsConnected()) client->CloseConnectionAsync();
    // Letting the transport go ends it: its destructor stops retries and reconnections.
    client.reset();
}

void GoConnector::DisconnectClient() {
    if (client && client->IsConnected()) client->CloseConnectionAsync();
}

void GoConnector::Reopen() {
    if (!client) return;
    // Skips Connect(), whose guard would return early if the transport still reported itself
    // connected after this asynchronous close.
    client->CloseConnectionAsync();
    client->Connect(IP(), ParsePort(PORT()));
}

void GoConnector::CheckConnection() {
    if (client) client->CheckConnection();
}

}  // namespace Tessary::Server

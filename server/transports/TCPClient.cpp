/*
 * Moves texts over a single plain TCP socket. Connect stores the address and calls ListenForData,
 * which replaces any earlier connection with a new one whose callbacks hold the client weakly.
 * Connection news is posted to the main thread, while received texts and socket errors are raised
 * straight on the I/O thread.
 */
#include "server/transports/TCPClient.h"

#include "engine/core/Log.h"
#include "platform/net/Endpoint.h"
#include "platform/net/NetIo.h"
#include "platform/net/TcpConnection.h"
#include "server/link/BraceFramer.h"
#include "server/transports/TransportSupport.h"

namespace Tessary::Server {

TCPClient::TCPClient() = default;

TCPClient::~TCPClient() {
    if (_socketConnection) {
        _socketConnection->Abandon();
        _socketConnection->Close();
    }
}

bool TCPClient::IsConnected() const { return _socketConnection && _socketConnection->IsOpen(); }

void TCPClient::Connect(const std::string& ip, int port) {
    _ip = ip;
    _port = port;
    // The host setting may carry its own port; TCP takes only its host part.
    auto endpoint = platform::SplitHostPort(ip, std::to_string(port));
    OnLog.Raise(engine::Format("Connecting to {0}:{1}", endpoint ? endpoint->host : ip, port));
    ListenForData();
}

void TCPClient::ListenForData() {
    auto endpoint = platform::SplitHostPort(_ip, std::to_string(_port));
    // Ports 0 and 65535 pass; -1 and 65536 raise OnError. Returning here, before Abandon, leaves
    // an earlier connection as it was.
    if (!endpoint || _port < 0 || _port > 65535) {
        OnError.Raise("On client connect exception invalid address " + _ip + ":" + std::to_string(_port));
        return;
    }
    if (_socketConnection) _socketConnection->Abandon();
    std::weak_ptr<TCPClient> weak = weak_from_this();
    // A new framer for each connection keeps a half-received text of the old socket from being
    // joined to bytes of the new one.
    auto framer = std::make_shared<BraceFramer>();
    platform::TcpConnection::Callbacks callbacks;
    callbacks.Connected = [weak] {
        PostToMain<TCPClient>(weak, [](TCPClient& self) {
            self.OnLog.Raise("Connected");
            self.OnConnected.Raise();
        });
    };
    // A failed connect ends quietly; the connection watchdog is what notices.
    callbacks.ConnectFailed = [](const std::string&) {};
    callbacks.Data = [weak, framer](std::string_view bytes) {
        RunOnIo<TCPClient>(weak, [&](TCPClient& self) {
            for (const auto& text : framer->Append(bytes)) self.OnMessageReceived.Raise(text);
        });
    };
    callbacks.Ended = [weak](const std::string& reason) {
        RunOnIo<TCPClient>(weak, [&](TCPClient& self) {
            std::string text = "Socket exception: " + reason;
            self.OnError.Raise(text);
            engine::Log::Warning(text);
        });
    };
    // Acquired at the first valid connect and then kept for later connections.
    if (!io) io = platform::NetIo::Acquire();
    _socketConnection = platform::TcpConnection::Create(*io, std::move(callbacks));
    _socketConnection->Connect(endpoint->host, std::to_string(_port));
}

void TCPClient::Send(const std::string& clientMessage) {
    // A text sent while the socket is not open is dropped without an error, not queued.
    if (!IsConnected()) return;
    _socketConnection->Send(clientMessage);
}

void TCPClient::CloseConnectionAsync() {
    if (!_socketConnection) return;
    _socketConnection->Abandon();
    _socketConnection->Close();
    // With the pointer empty, IsConnected is false and a second close returns at the check above.
    _socketConnection.reset();
}

}  // namespace Tessary::Server

#pragma once

#include "server/link/IProtocol.h"

#include <memory>
#include <string>

namespace platform {
class NetIo;
class TcpConnection;
}

namespace Tessary::Server {

// The TCP transport: envelopes over a plain TCP socket to the host part of `ip` and `port`,
// Nagle off, 8192-byte buffers, brace-framed reads of 256 bytes. It never reconnects: a socket
// error or the server closing raises OnError with "Socket exception: " and the reason (on the
// I/O thread; the connector moves it to the main thread); a failed connect reports nothing.
//
// Main thread for its calls; OnConnected is raised on the main thread, received texts on the
// I/O thread. Create it with std::make_shared.
class TCPClient : public IProtocol, public std::enable_shared_from_this<TCPClient> {
public:
    TCPClient();
    ~TCPClient() override;

    bool IsConnected() const override;
    // Closes the socket and forgets it.
    void CloseConnectionAsync() override;
    void Connect(const std::string& ip, int port) override;
    void Send(const std::string& clientMessage) override;
    void CheckConnection() override {}

private:
    // Declared first: the connections borrow its context, so it goes last.
    std::shared_ptr<platform::NetIo> io;
    void ListenForData();

    std::shared_ptr<platform::TcpConnection> _socketConnection;
    std::string _ip;
    int _port = 0;
};

}  // namespace Tessary::Server

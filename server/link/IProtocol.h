#pragma once

#include "engine/core/Signal.h"

#include <string>

namespace Tessary::Server {

// A transport as the connector sees it: carries envelope texts to and from the game server.
// Owned by the GoConnector (shared, so that work posted to the main thread can check it is
// still alive). Its calls are made on the main thread; OnMessageReceived (and OnError on TCP)
// may be raised on the transport's I/O thread.
class IProtocol {
public:
    virtual ~IProtocol() = default;

    // The connection is open; IsConnected is already true when it is raised.
    engine::Signal<> OnConnected;
    // Declared for the connector; no transport raises it.
    engine::Signal<> OnDisconnected;
    // A transport failure, as text.
    engine::Signal<const std::string&> OnError;
    // A line for the log.
    engine::Signal<const std::string&> OnLog;
    // One complete envelope text; raised on any thread.
    engine::Signal<const std::string&> OnMessageReceived;

    virtual bool IsConnected() const = 0;
    // Starts closing the connection.
    virtual void CloseConnectionAsync() = 0;
    // Starts connecting to `ip` (a host, or "host:port") and `port` (what each transport uses
    // of the two is its own).
    virtual void Connect(const std::string& ip, int port) = 0;
    // Sends one envelope text (dropped when the transport cannot send now).
    virtual void Send(const std::string& package) = 0;
    virtual void CheckConnection() = 0;
};

}  // namespace Tessary::Server

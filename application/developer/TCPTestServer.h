#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessary::Application {

// A small TCP echo and broadcast server for trying out a socket client, in development builds
// only. It listens on IPAddress (loopback) at Port for at most MAX_CLIENTS clients; every text a
// client sends reaches every client as a ServerMessage naming its sender, and the commands
// "!ping" and "!disconnect" are answered. Owns its listener, its connections and the one
// background thread they run on; StopServer (also on destruction) closes them and joins that
// thread. OnLog is raised on the main thread. A scene component.
class TCPTestServer : public engine::Component {
public:
    // Who sent a message. IDs grow for the whole process and are never reused.
    struct ClientData {
        int ID = 0;
        std::optional<std::string> Name;

        // The last ID given (0 before the first client). Any thread.
        static int MAX_ID();

        static constexpr auto JsonMembers() {
            using namespace Common::Serialization;
            return Members<ClientData>(Field("ID", &ClientData::ID), Field("Name", &ClientData::Name));
        }
    };

    // What the server sends: the ASCII text of this record's JSON, without a terminator.
    struct ServerMessage {
        ClientData SenderData;
        std::optional<std::string> Data;

        static constexpr auto JsonMembers() {
            using namespace Common::Serialization;
            return Members<ServerMessage>(Field("SenderData", &ServerMessage::SenderData),
                                          Field("Data", &ServerMessage::Data));
        }
    };

    struct Session;
    // One connected client, in connection order.
    struct ConnectedClient {
        ClientData clientData;
        std::shared_ptr<Session> Client;
    };

    static constexpr int MAX_CLIENTS = 16;
    // One read, taken as one command or message.
    static constexpr std::size_t READ_SIZE = 1024;

    // Every log line of the server, on the main thread.
    engine::Signal<const std::string&> OnLog;
    // The address listened on; only loopback is meant.
    std::string IPAddress = "127.0.0.1";
    // The port; 0 lets the system pick one (see ListeningPort).
    int Port = 8052;

    TCPTestServer();
    ~TCPTestServer() override;

    // Starts listening on IPAddress at Port (a socket error is logged as "SocketException ..."
    // and nothing listens). Does nothing while it listens already.
    void StartServer();
    // Closes the listener and every connection and joins the server's thread. Safe to repeat.
    void StopServer();
    // True while it listens.
    bool IsConnected() const;
    // The port listened on, 0 when not listening.
    int ListeningPort() const;
    // The connected clients' data, in connection order.
    std::vector<ClientData> Clients() const;

    struct Core;

protected:
    void OnDestroyed() override;

private:
    std::shared_ptr<Core> core;
    // Lets lines posted to the main thread see whether this component still lives.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Tessary::Application

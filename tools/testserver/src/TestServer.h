#pragma once

#include "tools/testserver/src/Http.h"
#include "tools/testserver/src/Record.h"
#include "tools/testserver/src/game/GameKnobs.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace boost::asio {
class io_context;
}

namespace testserver {

// Scenario knobs: faults a test asks for. Counts are used up as they apply.
struct Knobs {
    int refuseUpgrades = 0;    // the next N "/ws" upgrades are answered 503
    int closeAfterAccept = 0;  // the next N accepted WebSocket or TCP clients are closed at once
    int replyDelayMs = 0;      // every envelope to a client waits this long first (at most 60000)
    int dropReplies = 0;       // the next N envelopes to clients are not sent
    int splitReplies = 0;      // the next N envelopes each go out in `splitParts` writes
    int splitParts = 3;
    int mergeReplies = 0;      // the next N envelopes go out together in one write, a line end apart
    int writeGapMs = 30;       // pause between the writes of one split envelope or raw burst
    game::GameKnobs game;      // the rooms' pace, faults and scripted behaviour (same JSON object)
};

// The server's answers and limits. Every port 0 is an ephemeral one.
struct ServerConfig {
    std::string bindAddress = "127.0.0.1";
    std::uint16_t tlsPort = 0;
    std::uint16_t tcpPort = 0;
    std::uint16_t adminPort = 0;
    // Names the server certificate is made for.
    std::vector<std::string> certificateHosts{"127.0.0.1", "localhost"};
    // Where the CA is written; empty: "ca.pem" in a fresh folder under the temp folder.
    std::string caFile;
    // A JSON-lines copy of the record; empty: none.
    std::string recordFile;

    // The settingsRequest reply.
    std::string versionIos = "1.0.0";
    std::string versionAndroid = "1.0.0";
    // The purchasesRequest reply.
    std::vector<std::string> purchases;
    // The balanceRequest reply.
    std::string balanceCurrency = "coins";
    int balanceCoins = 1000;

    Knobs knobs;

    // Bounds: open client connections per port, idle time of a connection, size of one
    // envelope or request body, and the number of connections accepted over the server's life.
    int maxConnections = 64;
    int idleTimeoutSeconds = 300;
    // 8 MiB: a voice message of 20 s is about 5.2 MB of text.
    std::size_t maxMessageBytes = 8 << 20;
    int maxAcceptedConnections = 100000;
};

// Reads a JSON configuration text over `config` (keys as the ServerConfig and Knobs members).
// False with `error` set on a malformed text or a key of the wrong kind.
bool ApplyConfigJson(const std::string& json, ServerConfig& config, std::string& error);
// Reads knob changes from a JSON object over `knobs`.
bool ApplyKnobsJson(const std::string& json, Knobs& knobs, std::string& error);

// One open WebSocket or TCP client.
struct ClientInfo {
    std::uint64_t id = 0;
    std::string channel;  // "ws" or "tcp"
    int userId = 0;       // of the token it presented (0 on TCP)
    std::string tokenTag;
};

class TestServer;
class AccountBook;
class GameService;

// What an action handler gets: the client the envelope came from and a way to answer it.
class ClientContext {
public:
    ClientContext(TestServer& server, ClientInfo client) : server(server), client(std::move(client)) {}
    const ClientInfo& Client() const { return client; }
    // Sends one envelope to this client (through the knobs).
    void Reply(const std::string& action, const std::string& data);
    TestServer& Server() { return server; }

private:
    TestServer& server;
    ClientInfo client;
};

// Handles one action; runs on the server's I/O thread.
using ActionHandler = std::function<void(ClientContext&, const std::string& data)>;

// A protocol-speaking game server for tests and local play: one TLS port with REST routes and
// the "/ws" WebSocket (which accepts only tokens this server issued), one TCP port (envelopes
// split by a string-aware brace scanner on the way in, one envelope and a line end per write
// on the way out), and a plain HTTP admin port. It owns one I/O thread; every handler and route
// runs there. The public calls are safe from any thread.
class TestServer {
public:
    explicit TestServer(ServerConfig config = {});
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Makes the certificates, writes the CA, binds the ports and starts the I/O thread.
    // Throws std::runtime_error when a port cannot be bound or a file cannot be written.
    void Start();
    // Closes every connection and port and joins the I/O thread. Safe to call twice.
    void Stop();

    std::string Host() const;
    std::uint16_t TlsPort() const;
    std::uint16_t TcpPort() const;
    std::uint16_t AdminPort() const;
    std::string CaFile() const;
    // "host:tlsPort": what a client's server setting takes.
    std::string TlsAddress() const;
    // The machine-readable start line: "DOMINOES_TESTSERVER " and a JSON object with host,
    // ports and the CA path.
    std::string StartLine() const;

    // Issues a fresh random token for `userId`; the "/ws" upgrade accepts it from then on.
    std::string IssueToken(int userId);
    void RevokeToken(const std::string& token);
    // The user id a token was issued for, if it was.
    std::optional<int> TokenUser(const std::string& token) const;
    // How the record names a token (a short hash; tokens themselves are never recorded).
    static std::string TokenTag(const std::string& token);

    // Routes on the TLS port and on the admin port; a later route for the same method and
    // path replaces the earlier one.
    void AddRoute(const std::string& method, const std::string& path, HttpHandler handler);
    void AddAdminRoute(const std::string& method, const std::string& path, HttpHandler handler);
    // The handler of an action from clients; replaces the earlier one (also the built-in
    // "ping", "settingsRequest", "purchasesRequest" and "balanceRequest").
    void OnAction(const std::string& action, ActionHandler handler);

    std::vector<ClientInfo> Clients() const;
    // Sends one envelope to a client (through the knobs); false when it is not open.
    bool Send(std::uint64_t client, const std::string& action, const std::string& data);
    // Writes exact texts to a client, each piece its own write (a WebSocket message, or a
    // TCP write), `gapMs` apart; no line ends are added and no knob applies. `binary` sends
    // WebSocket binary messages (TCP ignores it).
    bool SendRaw(std::uint64_t client, const std::vector<std::string>& pieces, int gapMs = 30, bool binary = false);
    // Closes one client (a WebSocket close 1000, or the TCP socket), or all of them, once what
    // was sent to it before has been written.
    bool CloseClient(std::uint64_t client);
    void CloseAllClients();

    Knobs GetKnobs() const;
    void SetKnobs(const Knobs& knobs);
    // Changes the knobs under the server's lock.
    void UpdateKnobs(const std::function<void(Knobs&)>& change);

    // The replies of the built-in actions.
    void SetVersions(const std::string& ios, const std::string& android);
    void SetPurchases(const std::vector<std::string>& purchases);
    void SetBalance(const std::string& currencyCode, int coins);

    // The accounts (coins, purchases, figures, support chat) shared by the account routes and the rooms.
    AccountBook& Accounts();
    // The lobby and the rooms (see GameService.h).
    GameService& Games();
    // The I/O thread's context, for timers of code that lives on that thread.
    boost::asio::io_context& IoContext();
    // Adds an entry to the record.
    void Note(RecordEntry entry);
    // Called on the I/O thread when a client connection has ended (replaces an earlier hook).
    void OnClientClosed(std::function<void(const ClientInfo&)> hook);
    // Revokes every token issued for `userId`.
    void RevokeTokensOf(int userId);

    std::vector<RecordEntry> Record() const;
    std::string RecordJson() const;
    void ClearRecord();
    // Waits until `done` holds for the record; false after `timeout`.
    bool WaitForRecord(const std::function<bool(const std::vector<RecordEntry>&)>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Waits until an entry of `kind` (and `action`, when given) is in the record.
    bool WaitFor(const std::string& kind, const std::string& action = "",
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // Number of entries of `kind` (and `action`, when given).
    int Count(const std::string& kind, const std::string& action = "") const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl;
};

}  // namespace testserver

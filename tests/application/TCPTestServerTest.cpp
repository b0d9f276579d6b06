/*
 * Drives the TCP test server through real loopback sockets and checks what its clients receive,
 * what it logs and which sockets it holds open. A test starts the server through the fixture,
 * connects one or more clients and reads the JSON texts in arrival order. Client reads block the
 * test thread without running frames, while log lines are awaited by running frames. An arrival is
 * broadcast, so a test has to read the arrivals queued for a client before it checks that client's
 * next answer.
 */
#include "application/developer/TCPTestServer.h"
#include "engine/core/GameObject.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/link/BraceFramer.h"
#include "tests/support/EngineFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using Tessary::Application::TCPTestServer;
using Message = TCPTestServer::ServerMessage;

// A plain TCP client of the test server: blocking sends, reads with a time-out, the server's
// unterminated JSON texts cut apart by their braces.
class Client {
public:
    // A true `connected` means just that the kernel finished the handshake; whether the server
    // keeps the client shows in later reads.
    explicit Client(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Setting fd to -1 makes a second call do nothing, so the destructor can't close a descriptor
    // number that was reused after an early Close.
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // The text goes out with no terminator or length, so the tests read an answer before the same
    // client sends again, and two texts can't run together. MSG_NOSIGNAL turns a send to a closed
    // peer into an error result instead of a SIGPIPE that would end the test process.
    void Send(const std::string& text) const { ASSERT_EQ(::send(fd, text.data(), text.size(), MSG_NOSIGNAL), static_cast<ssize_t>(text.size())); }

    // The next message's exact text, waiting at most `timeout`; nothing on time-out or end.
    std::optional<std::string> NextText(std::chrono::milliseconds timeout = 5s) {
        // The deadline is fixed once, so several short reads share one time-out. A message already
        // in `pending` is returned at once, even after the connection has ended.
        auto end = std::chrono::steady_clock::now() + timeout;
        while (pending.empty()) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // A successful read may complete no message, as when half a JSON text arrives, so the
            // loop checks `pending` again.
            if (left.count() <= 0 || !ReadSome(left)) return std::nullopt;
        }
        auto text = pending.front();
        pending.erase(pending.begin());
        return text;
    }
    std::optional<Message> Next(std::chrono::milliseconds timeout = 5s) {
        auto text = NextText(timeout);
        if (!text) return std::nullopt;
        return Common::Serialization::JsonSerializer::Deserialize<Message>(*text);
    }
    // Whether the server closed the connection within `timeout` (messages before it are skipped).
    bool ClosedByServer(std::chrono::milliseconds timeout = 5s) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!ended) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            // The result is ignored because false means either a time-out or the end; `ended`
            // tells them apart. Texts read here stay in `pending`.
            ReadSome(left);
        }
        return true;
    }

    bool connected = false;

private:
    bool ReadSome(std::chrono::milliseconds timeout) {
        if (ended) return false;
        pollfd p{fd, POLLIN, 0};
        // Polling first keeps recv from blocking past the time-out. A time-out returns false
        // without setting `ended`, so reading can be tried again.
        if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
        char buffer[2048];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            ended = true;
            return false;
        }
        for (auto& text : framer.Append(std::string_view(buffer, static_cast<std::size_t>(n)))) pending.push_back(text);
        return true;
    }

    int fd = -1;
    bool ended = false;
    Tessary::Server::BraceFramer framer;
    std::vector<std::string> pending;
};

// The local addresses with a listening TCP socket on `port`, from the kernel's socket tables.
std::set<std::string> ListeningAddresses(int port) {
    // The kernel writes a local address as hex, such as 0100007F:1F90. The part after the colon is
    // port 8080. On a little-endian machine the first part, stored unchanged in in_addr, gives the
    // bytes 7F 00 00 01, which is 127.0.0.1. IPv6 addresses have 32 digits and stay in hex, apart
    // from the all-zero one.
    std::set<std::string> addresses;
    for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state;
            fields >> slot >> local >> remote >> state;
            if (state != "0A") continue;  // LISTEN
            auto colon = local.rfind(':');
            if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
            std::string hex = local.substr(0, colon);
            if (hex.size() == 8) {
                in_addr a{static_cast<in_addr_t>(std::stoul(hex, nullptr, 16))};
                addresses.insert(inet_ntoa(a));
            } else {
                addresses.insert(hex == "00000000000000000000000000000000" ? "::" : hex);
            }
        }
    }
    return addresses;
}

class TCPTestServerTest : public testsupport::EngineFixture {
protected:
    TCPTestServerTest() {
        auto* holder = engine::GameObject::Create("TCPTestServer");
        server = holder->AddComponent<TCPTestServer>();
        // Port 0 lets the kernel choose a free port; ListeningPort() gives the real number after
        // the start.
        server->Port = 0;
        logConnection = server->OnLog.Add([this](const std::string& line) { lines.push_back(line); });
    }

    int Start() {
        server->StartServer();
        EXPECT_TRUE(server->IsConnected());
        return server->ListeningPort();
    }
    // Runs frames until the log has a line holding `fragment`.
    bool Logged(const std::string& fragment) {
        // The search covers lines from before the call too, so a text logged earlier succeeds
        // straight away.
        return Runner().RunUntilReal(
            [&] {
                for (const auto& line : lines)
                    if (line.find(fragment) != std::string::npos) return true;
                return false;
            },
            5s);
    }
    // Connects a client and reads its own "Client Connected".
    std::unique_ptr<Client> Join(int port) {
        // Waiting for the welcome means the server has taken this client before the next one
        // connects, so ids follow the order of the Join calls: 1, then 2. Clients that joined
        // earlier get this arrival as well.
        auto client = std::make_unique<Client>(port);
        EXPECT_TRUE(client->connected);
        auto welcome = client->Next();
        EXPECT_TRUE(welcome && welcome->Data == "Client Connected");
        return client;
    }

    TCPTestServer* server = nullptr;
    engine::ScopedConnection logConnection;
    std::vector<std::string> lines;
};

TEST_F(TCPTestServerTest, AConnectionIsAnnouncedToEveryClientWithTheNewcomerAsSender) {
    int port = Start();
    Client first(port);
    ASSERT_TRUE(first.connected);
    EXPECT_EQ(first.NextText(), R"({"SenderData":{"ID":1,"Name":"User1"},"Data":"Client Connected"})");
    Client second(port);
    for (Client* c : {&first, &second}) {
        auto m = c->Next();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->SenderData.ID, 2);
        EXPECT_EQ(m->SenderData.Name, "User2");
        EXPECT_EQ(m->Data, "Client Connected");
    }
    EXPECT_TRUE(Logged("has Connected as User2"));
    EXPECT_TRUE(lines.front().starts_with("Server is listening on 127.0.0.1:"));
    EXPECT_TRUE(Logged("127.0.0.1:")) << "the remote address is named";
    ASSERT_EQ(server->Clients().size(), 2u);
    EXPECT_EQ(TCPTestServer::ClientData::MAX_ID(), 2);
}

TEST_F(TCPTestServerTest, PingAndUnknownCommandsAnswerTheSenderAloneInItsOwnName) {
    int port = Start();
    auto a = Join(port);
    auto b = Join(port);
    ASSERT_TRUE(a->Next()) << "b's arrival";

    // The answer carries milliseconds since the Unix epoch, so the system clock brackets the
    // request. The 1 ms of slack on both sides allows for rounding.
    double before = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    a->Send("!ping");
    auto pong = a->Next();
    double after = std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_TRUE(pong && pong->Data);
    EXPECT_EQ(pong->SenderData.ID, 1) << "the receiver is named as sender";
    ASSERT_TRUE(pong->Data->starts_with("!ping "));
    double ms = std::stod(pong->Data->substr(6));
    EXPECT_GE(ms, before - 1);
    EXPECT_LE(ms, after + 1);

    // b has read nothing since its welcome; had the pong gone to it as well, that would be read
    // here first.
    b->Send("!hello");
    auto unknown = b->Next();
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->Data, "Unknown Command '!hello'");
    EXPECT_EQ(unknown->SenderData.Name, "User2");

    a->Send("!ping twice");
    auto second = a->Next();
    ASSERT_TRUE(second && second->Data);
    EXPECT_TRUE(second->Data->starts_with("!ping twice ")) << "the whole command comes back";
    // Neither answer reached the other client: its next message is the broadcast that follows.
    a->Send("marker");
    auto seen = b->Next();
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->Data, "marker");
}

TEST_F(TCPTestServerTest, APlainTextReachesEveryClientTheSenderIncluded) {
    int port = Start();
    auto a = Join(port);
    auto b = Join(port);
    ASSERT_TRUE(a->Next());
    b->Send("hi all");
    for (Client* c : {a.get(), b.get()}) {
        auto m = c->Next();
        ASSERT_TRUE(m);
        EXPECT_EQ(m->Data, "hi all");
        EXPECT_EQ(m->SenderData.ID, 2);
        EXPECT_EQ(m->SenderData.Name, "User2");
    }
    // The bytes C3 A9 are one accented letter in UTF-8. Neither is ASCII and each becomes a
    // question mark, so five bytes come back as five characters.
    a->Send("caf\xC3\xA9");
    auto ascii = b->Next();
    ASSERT_TRUE(ascii);
    EXPECT_EQ(ascii->Data, "caf??") << "read as ASCII";
}

TEST_F(TCPTestServerTest, DisconnectClosesAndRemovesTheClient) {
    int port = Start();
    auto a = Join(port);
    auto b = Join(port);
    ASSERT_TRUE(a->Next());
    a->Send("!disconnect");
    EXPECT_TRUE(a->ClosedByServer());
    EXPECT_TRUE(Logged("User1 has Disconnected"));
    auto clients = server->Clients();
    ASSERT_EQ(clients.size(), 1u);
    EXPECT_EQ(clients[0].Name, "User2");
    b->Send("still here");
    auto m = b->Next();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Data, "still here");
    // Frames run on a little so that a late line would be caught by the check below.
    Runner().RunReal(50ms);
    for (const auto& line : lines) EXPECT_EQ(line.find("Lost connection"), std::string::npos) << line;
}

TEST_F(TCPTestServerTest, AClientThatLeftIsDroppedAtTheNextBroadcast) {
    int port = Start();
    auto a = Join(port);
    auto b = Join(port);
    ASSERT_TRUE(a->Next());
    a->Close();
    Runner().RunReal(100ms);
    b->Send("anyone?");
    ASSERT_TRUE(b->Next());
    EXPECT_TRUE(Logged("Lost connection with User1"));
    EXPECT_EQ(server->Clients().size(), 1u);
    auto c = Join(port);
    EXPECT_EQ(server->Clients().back().ID, 3) << "ids are never reused";
}

TEST_F(TCPTestServerTest, AtMostSixteenClientsAreTaken) {
    int port = Start();
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < TCPTestServer::MAX_CLIENTS; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(clients.back()->Next()) << "client " << i;
    }
    Client extra(port);
    // The kernel completes the handshake before the server decides, so the refusal shows as a
    // close and not as a failed connect.
    ASSERT_TRUE(extra.connected);
    EXPECT_TRUE(extra.ClosedByServer());
    EXPECT_TRUE(Logged("Refused"));
    EXPECT_EQ(server->Clients().size(), 16u);
}

TEST_F(TCPTestServerTest, ListensOnLoopbackOnlyAndOnlyOnceStarted) {
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->ListeningPort(), 0);
    int port = Start();
    ASSERT_GT(port, 0);
    // Comparing the full set rules out a second listener on this port, such as one on 0.0.0.0.
    EXPECT_EQ(ListeningAddresses(port), std::set<std::string>{"127.0.0.1"});
    server->StartServer();
    EXPECT_EQ(server->ListeningPort(), port) << "a second start changes nothing";
}

TEST_F(TCPTestServerTest, StoppingClosesEverythingAndDestructionStopsToo) {
    int port = Start();
    auto a = Join(port);
    server->StopServer();
    EXPECT_FALSE(server->IsConnected());
    EXPECT_TRUE(a->ClosedByServer());
    EXPECT_TRUE(ListeningAddresses(port).empty());
    server->StopServer();

    port = Start();
    auto b = Join(port);
    // Once this has taken effect `server` must not be used, so the checks go through the client
    // and the kernel's tables.
    engine::GameObject::Destroy(&server->GetGameObject());
    Runner().Step();
    EXPECT_TRUE(b->ClosedByServer());
    EXPECT_TRUE(ListeningAddresses(port).empty());
}

TEST_F(TCPTestServerTest, APortInUseIsASocketExceptionAndNothingListens) {
    int port = Start();
    auto* other = engine::GameObject::Create("Other")->AddComponent<TCPTestServer>();
    other->Port = port;
    std::vector<std::string> otherLines;
    auto c = other->OnLog.Add([&](const std::string& line) { otherLines.push_back(line); });
    // The first server still holds the port, so binding it again fails. That is reported as a
    // single OnLog line, while the error count of the engine log stays at zero.
    other->StartServer();
    EXPECT_FALSE(other->IsConnected());
    Runner().Step();
    ASSERT_EQ(otherLines.size(), 1u);
    EXPECT_TRUE(otherLines[0].starts_with("SocketException ")) << otherLines[0];
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

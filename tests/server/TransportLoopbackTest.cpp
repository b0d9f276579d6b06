// The three transports against the test server on loopback: real TLS, real sockets.
#include "engine/core/Scene.h"
#include "foundation/container/ContainerManager.h"
#include "platform/net/NetworkAvailability.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/transports/WebSocketClient.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/Certificates.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::ProtocolTypes;
using Tessary::Server::RequestCode;
using Tessary::Server::WebSocketClient;
using Tessary::Server::WebSocketNative;
using testserver::RecordEntry;
using testserver::TestServer;

// Any value other than the first two is named WEB_SOCKET2. The names become part of test names,
// where GoogleTest takes only letters, digits and underscores.
const char* Name(ProtocolTypes p) {
    return p == ProtocolTypes::TCP ? "TCP" : p == ProtocolTypes::WEB_SOCKET ? "WEB_SOCKET" : "WEB_SOCKET2";
}

// Runs a real GoServer link against a TestServer in the same process. The link's events are
// collected in received and results, the server's view is read from its record, and tests run the
// engine with Until or RunReal so that network work reaches the main thread. Knobs and static
// settings shape a case, and link settings have to be in place before Connect.
class LoopbackTest : public testsupport::EngineFixture {
protected:
    // Start comes first, as the CA file, addresses and ports are read from the running server.
    // IP() takes the TLS address that the WebSockets dial and PORT() the plain TCP port, so one
    // setup serves all three transports. Tests that need another retry interval assign it before
    // they call Connect.
    explicit LoopbackTest(testserver::ServerConfig config = {}) : server(std::move(config)) {
        server.Start();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        token = server.IssueToken(7);
        manager->PlayerAccount()->Token = token;
        GoConnector::IP() = server.TlsAddress();
        GoConnector::PORT() = std::to_string(server.TcpPort());
        WebSocketNative::RetryInterval() = 0.1;
        WebSocketClient::RetryInterval() = 100;
    }
    // The link goes first, while the manager and the server still exist. It is also declared
    // before received and results, so if it were left to member destruction it would outlive the
    // vectors its handlers write to.
    ~LoopbackTest() override {
        if (go) go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
    }

    // The handlers are added before Connect so that no early result is missed. A second call in
    // one test replaces go, while received and results keep what the first link left there.
    std::shared_ptr<GoServer> Connect(ProtocolTypes protocol) {
        GoConnector::PROTOCOL() = protocol;
        go = std::make_shared<GoServer>();
        go->MessageGot.Add([this](const std::string& action, const std::string& data) {
            received.emplace_back(action, data);
        });
        // A missing error text is stored as an empty string, so a successful open usually reads as
        // {true, ""}.
        go->ConnectionResult.Add([this](bool ok, const std::optional<std::string>& error) {
            results.emplace_back(ok, error.value_or(""));
            // The start-up's first request is sent from inside this event.
            if (ok) connectedAtResult = go->IsConnected();
        });
        go->Connect();
        return go;
    }

    // Gives false when the time runs out. Callers assert on it, because the lines after it often
    // index into vectors that would otherwise be empty.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        return Runner().RunUntilReal(done, timeout);
    }
    // Successful connection results so far (raised on the main thread once the open is handled).
    int Opens() const {
        return static_cast<int>(std::count_if(results.begin(), results.end(), [](const auto& r) { return r.first; }));
    }
    // Waits for both ends: the client's result can come at another moment than the server's client
    // entry, and OnlyClient needs the latter. It suits the first open of a test only, since Opens
    // never goes down.
    bool ConnectAndWait(ProtocolTypes protocol) {
        Connect(protocol);
        return Until([this] { return Opens() == 1 && !server.Clients().empty(); });
    }
    // Gives 0 when nobody is connected and the first client when there are several, so tests use
    // it with one link open.
    std::uint64_t OnlyClient() {
        auto clients = server.Clients();
        return clients.empty() ? 0 : clients.front().id;
    }
    int Received(const std::string& action) {
        return static_cast<int>(std::count_if(received.begin(), received.end(), [&](const auto& r) { return r.first == action; }));
    }
    // A status of 0 matches every status. The result keeps the record's order, so index 0 is the
    // earliest match.
    std::vector<RecordEntry> Entries(const std::string& kind, int status = 0) {
        std::vector<RecordEntry> out;
        for (const auto& e : server.Record())
            if (e.kind == kind && (status == 0 || e.status == status)) out.push_back(e);
        return out;
    }

    testsupport::TempDataFolder data;
    TestServer server;
    std::shared_ptr<ApplicationManager> manager;
    std::string token;
    std::shared_ptr<GoServer> go;
    std::vector<std::pair<std::string, std::string>> received;
    std::vector<std::pair<bool, std::string>> results;
    // Taken inside the result event, so it tells whether IsConnected already held at that moment
    // and not merely some time later.
    bool connectedAtResult = false;
};

// ---- every transport ----

class EveryTransportTest : public LoopbackTest, public ::testing::WithParamInterface<ProtocolTypes> {};

TEST_P(EveryTransportTest, ConnectsAndExchangesEnvelopesBothWays) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_TRUE(connectedAtResult);

    // The ping goes last so that its pong marks the end: once it is here, the settings reply must
    // be here too, and received holds exactly two entries in the order of the requests.
    go->Send(RequestCode::settingsRequest, "", nullptr);
    go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (std::pair<std::string, std::string>{
                               "settingsRequest", R"({"versionIos":"1.0.0","versionAndroid":"1.0.0"})"}));

    auto in = Entries("in");
    ASSERT_EQ(in.size(), 2u);
    // Empty data still travels as an empty string; the key is not left out.
    EXPECT_EQ(in[0].text, R"({"action":"settingsRequest","data":""})");
    EXPECT_EQ(in[1].action, "ping");

    // This envelope answers no request, so it shows that the server can speak first.
    ASSERT_TRUE(server.Send(OnlyClient(), "chatMessage", R"({"messageText":"hi"})"));
    ASSERT_TRUE(Until([this] { return Received("chatMessage") == 1; }));
    EXPECT_EQ(received.back().second, R"({"messageText":"hi"})");
    EXPECT_EQ(log.Errors(), 0);
}

// Plain TCP has no HTTP upgrade, so for it the test only checks that none was recorded. Both
// WebSockets must present the token of user 7, which the record shows as a tag and not as the
// token itself.
TEST_P(EveryTransportTest, PresentsTheTokenOnTheWebSockets) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    auto upgrades = Entries("upgrade");
    if (GetParam() == ProtocolTypes::TCP) {
        EXPECT_TRUE(upgrades.empty());
        return;
    }
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].status, 101);
    EXPECT_EQ(upgrades[0].tokenTag, TestServer::TokenTag(token));
    EXPECT_EQ(upgrades[0].userId, 7);
}

TEST_P(EveryTransportTest, AnEnvelopeSplitOverSeveralWritesArrivesOnce) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    // Set after the open, so the settings reply is the first envelope the knobs can act on.
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.splitReplies = 1;
        k.splitParts = 4;
    });
    go->Send(RequestCode::settingsRequest, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("settingsRequest") == 1; }));
    // A duplicate would come after the first copy, so the link runs on a little before the count
    // is checked.
    Runner().RunReal(100ms);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(log.Errors(), 0);
}

// The brace inside the text has no partner. A reader that finds the end of an envelope by counting
// braces without regard to strings would wait for one more and swallow the pong that follows.
TEST_P(EveryTransportTest, ABraceInAChatTextDoesNotStallTheLink) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    server.Send(OnlyClient(), "chatMessage", R"({"messageText":"a { b"})");
    server.Send(OnlyClient(), "pong", "");
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].second, R"({"messageText":"a { b"})");
}

TEST_P(EveryTransportTest, ACharacterSplitAcrossReadsArrivesWhole) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    // On TCP a line end follows the envelope. A WebSocket message has its own bounds, so nothing
    // is added there.
    std::string line = GetParam() == ProtocolTypes::TCP ? "\n" : "";
    // The letter é is the two bytes C3 A9 in UTF-8. The first part ends after C3 and the second
    // begins with A9, so decoding each read by itself would spoil the letter.
    server.SendRaw(OnlyClient(), {"{\"action\":\"chatMessage\",\"data\":\"caf\xC3", "\xA9\"}" + line}, 50);
    ASSERT_TRUE(Until([this] { return Received("chatMessage") == 1; }));
    EXPECT_EQ(received[0].second, "caf\xC3\xA9");
}

TEST_P(EveryTransportTest, BytesThatAreNotUtf8ArriveAsReplacementCharacters) {
    ASSERT_TRUE(ConnectAndWait(GetParam()));
    std::string line = GetParam() == ProtocolTypes::TCP ? "\n" : "";
    // A WebSocket text message must be UTF-8, so a peer can only send such bytes as binary.
    server.SendRaw(OnlyClient(), {"{\"action\":\"chatMessage\",\"data\":\"a\xFF\xC3(b\"}" + line}, 0, true);
    ASSERT_TRUE(Until([this] { return Received("chatMessage") == 1; }));
    // FF can start no UTF-8 sequence, and C3 needs a continuation byte that "(" is not. Each
    // becomes U+FFFD, the bytes EF BF BD, and the "(" itself is kept, so a FF C3 ( b arrives as a,
    // two replacement characters, ( and b.
    EXPECT_EQ(received[0].second, "a\xEF\xBF\xBD\xEF\xBF\xBD(b");
}

INSTANTIATE_TEST_SUITE_P(Transports, EveryTransportTest,
                         ::testing::Values(ProtocolTypes::TCP, ProtocolTypes::WEB_SOCKET, ProtocolTypes::WEB_SOCKET2),
                         [](const auto& info) { return std::string(Name(info.param)); });

// ---- what was sent before a close is on the wire ----

enum class CloseKind { TransportClose, DisconnectAsync, Disconnect, Quit };

// The first label is the name of the transport method the test calls, not of the enumerator.
const char* Name(CloseKind k) {
    switch (k) {
        case CloseKind::TransportClose: return "CloseConnectionAsync";
        case CloseKind::DisconnectAsync: return "DisconnectAsync";
        case CloseKind::Disconnect: return "Disconnect";
        default: return "Quit";
    }
}

// Three transports times four ways to close give twelve instances.
class SendsBeforeACloseTest : public LoopbackTest,
                              public ::testing::WithParamInterface<std::tuple<ProtocolTypes, CloseKind>> {};

TEST_P(SendsBeforeACloseTest, AllReachTheServerInOrderAndASendAfterTheCloseDoesNot) {
    auto [protocol, close] = GetParam();
    ASSERT_TRUE(ConnectAndWait(protocol));
    // With 2000 characters of filler each, 40 envelopes come to more than 80,000 bytes. The number
    // in front makes each one different, so a lost or swapped envelope shows.
    constexpr int N = 40;
    // Long enough that the last ones are still queued when the close is asked for.
    const std::string filler(2000, 'x');
    for (int i = 0; i < N; ++i) go->Send(RequestCode::chatMessage, std::to_string(i) + filler, nullptr);
    // Each way enters at another level: the transport, the link, or the whole engine. All of them
    // have to flush what was queued before they close.
    switch (close) {
        case CloseKind::TransportClose: go->Connector()->Transport()->CloseConnectionAsync(); break;
        case CloseKind::DisconnectAsync: go->DisconnectAsync(); break;
        case CloseKind::Disconnect: go->Disconnect(); break;
        case CloseKind::Quit: Engine().Quit(); break;
    }
    // Sent right after the close was asked for, while earlier envelopes may still be queued. It
    // must be dropped without an error in the log.
    go->Send(RequestCode::chatMessage, "late", nullptr);
    ASSERT_TRUE(Until([this] { return !Entries("close").empty(); }, 10s));
    // Leaves time for the late envelope to show up, if it was sent after all.
    Runner().RunReal(200ms);

    std::vector<std::string> arrived;
    for (const auto& e : Entries("in")) arrived.push_back(e.data);
    // The exact count covers both faults: fewer means a lost envelope, 41 means the late one got
    // through. It is an ASSERT because the loop below indexes up to N.
    ASSERT_EQ(arrived.size(), static_cast<std::size_t>(N));
    for (int i = 0; i < N; ++i) EXPECT_EQ(arrived[i], std::to_string(i) + filler) << "envelope " << i;
    if (protocol != ProtocolTypes::TCP) {
        auto closes = Entries("close");
        // Code 1000 is a normal closure in the WebSocket protocol. The first close is the one
        // meant, since the default WebSocket opens again after DisconnectAsync and may be closed a
        // second time. TCP has no such code.
        EXPECT_EQ(closes[0].status, 1000) << "a closing handshake, not a broken connection";
    }
    EXPECT_EQ(log.Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Closes, SendsBeforeACloseTest,
    ::testing::Combine(::testing::Values(ProtocolTypes::TCP, ProtocolTypes::WEB_SOCKET, ProtocolTypes::WEB_SOCKET2),
                       ::testing::Values(CloseKind::TransportClose, CloseKind::DisconnectAsync, CloseKind::Disconnect,
                                         CloseKind::Quit)),
    [](const auto& info) {
        // Gives names such as TCP_Quit or WEB_SOCKET2_DisconnectAsync.
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

// ---- the socket refuses a token it did not issue ----

struct RefusedTokenCase {
    // Used as the end of the test's name, so it may hold only letters and digits.
    const char* name;
    std::optional<std::string> token;  // the account's token; none sends no "X-Auth" at all
    const char* note;                  // how the server records the refusal
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes
    // of the struct.
    friend void PrintTo(const RefusedTokenCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedTokenTest : public LoopbackTest, public ::testing::WithParamInterface<RefusedTokenCase> {};

TEST_P(RefusedTokenTest, TheUpgradeIsRefusedWith401AndNothingOpens) {
    // Replaces the issued token the fixture put there. It has to happen before Connect, as the
    // first attempt already presents it.
    manager->PlayerAccount()->Token = GetParam().token;
    WebSocketNative::RetryInterval() = 10;  // one attempt within the test
    Connect(ProtocolTypes::WEB_SOCKET2);
    // RetryCount belongs to this one transport. The cast gives null if the link chose another,
    // which the next line catches.
    auto native = std::dynamic_pointer_cast<WebSocketNative>(go->Connector()->Transport());
    ASSERT_NE(native, nullptr);
    // Either outcome ends the wait, so a server that lets the socket open fails at once.
    ASSERT_TRUE(Until([&] { return native->RetryCount() == 1 || Opens() > 0; }));
    EXPECT_EQ(native->RetryCount(), 1) << "the client saw its one attempt fail";

    auto upgrades = Entries("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].path, "/ws");
    EXPECT_EQ(upgrades[0].status, 401);
    EXPECT_EQ(upgrades[0].note, GetParam().note);
    // No token and an empty token look the same to the server: both get the note "no X-Auth" and
    // an empty tag. Only the unknown token has a tag to compare.
    const std::string presented = GetParam().token.value_or("");
    EXPECT_EQ(upgrades[0].tokenTag, presented.empty() ? "" : TestServer::TokenTag(presented));
    // A refused token leads to no user, which the record shows as 0.
    EXPECT_EQ(upgrades[0].userId, 0);
    EXPECT_TRUE(Entries("open").empty());
    EXPECT_TRUE(server.Clients().empty());
    EXPECT_FALSE(go->IsConnected());
    EXPECT_TRUE(results.empty());  // a failed WebSocket is never a connection result
    EXPECT_EQ(log.Errors(), 0);
}

// An issued token opens the socket: EveryTransportTest.PresentsTheTokenOnTheWebSockets.
INSTANTIATE_TEST_SUITE_P(Tokens, RefusedTokenTest,
                         ::testing::Values(RefusedTokenCase{"NoToken", std::nullopt, "no X-Auth"},
                                           RefusedTokenCase{"EmptyToken", "", "no X-Auth"},
                                           RefusedTokenCase{"UnknownToken", "not-issued-here", "unknown token"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- a token that would break the handshake is never written ----

struct ControlTokenCase {
    const char* name;
    // A std::string and not a C string, because one case holds a zero byte: built with length 7,
    // "ses\0ame" keeps all seven bytes instead of ending at "ses".
    std::string token;
    // Prints the name alone, so the control characters do not reach the test output.
    friend void PrintTo(const ControlTokenCase& c, std::ostream* os) { *os << c.name; }
};

class ControlTokenTest : public LoopbackTest, public ::testing::WithParamInterface<ControlTokenCase> {};

// The token is checked before anything goes out, so the attempt fails on the client's side and the
// server's record stays empty. The case is run on both WebSocket transports in turn.
TEST_P(ControlTokenTest, IsAFailedAttemptThatWritesNoUpgradeAndLogsNoToken) {
    manager->PlayerAccount()->Token = GetParam().token;
    WebSocketNative::RetryInterval() = 0.05;
    Connect(ProtocolTypes::WEB_SOCKET2);
    auto native = std::dynamic_pointer_cast<WebSocketNative>(go->Connector()->Transport());
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(Until([&] { return native->RetryCount() >= 2; }, 5s)) << "each attempt fails and is retried";
    // Ends the retries of the first link before the second starts, so the two do not run side by
    // side.
    go->Disconnect();

    // The same token on the platform client's transport.
    Connect(ProtocolTypes::WEB_SOCKET);
    // A link that must not open raises no event to wait for, so the test runs for a fixed time and
    // then looks.
    Runner().RunReal(300ms);
    EXPECT_FALSE(go->IsConnected());

    EXPECT_TRUE(server.Record().empty()) << "not even a connection reached the server";
    // A lower bound, because retries are timed and more than two may have run before the
    // Disconnect.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "\"X-Auth\" holds a control character"), 2);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("sesame"), std::string::npos) << line.text;
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(log.Errors(), 0);
}

// If it were written out as it stands, a token with a line end would begin a header line of its
// own, here X-Injected. The remaining cases cover a lone carriage return, a zero byte, escape and
// delete, which a header value may not hold either.
INSTANTIATE_TEST_SUITE_P(Tokens, ControlTokenTest,
                         ::testing::Values(ControlTokenCase{"CarriageReturnLineFeed", "sesame\r\nX-Injected: yes"},
                                           ControlTokenCase{"LineFeed", "sesame\nX-Injected: yes"},
                                           ControlTokenCase{"CarriageReturn", "sesame\r"},
                                           ControlTokenCase{"Nul", std::string("ses\0ame", 7)},
                                           ControlTokenCase{"Escape", "sesame\x1b[2J"},
                                           ControlTokenCase{"Delete", "sesame\x7f"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- several envelopes in one write ----

struct BurstCase {
    ProtocolTypes protocol;
    bool lineEnds;   // envelopes a line end apart, or back to back
    // A 0 means that the whole message is turned down, not that its first envelope is kept.
    int delivered;   // envelopes the client raises
};

class BurstTest : public LoopbackTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, SeveralEnvelopesInOneWrite) {
    ASSERT_TRUE(ConnectAndWait(GetParam().protocol));
    std::string a = R"({"action":"startStep","data":"1"})";
    std::string b = R"({"action":"finishStep","data":"2"})";
    std::string sep = GetParam().lineEnds ? "\n" : "";
    // With line ends the write is a, line end, b, line end; without them it is a directly followed
    // by b.
    server.SendRaw(OnlyClient(), {a + sep + b + sep});
    // A separate write that serves as the end mark: when its pong is raised, the burst has been
    // dealt with. It is taken off the count below, so three received envelopes mean 2 delivered,
    // and one means 0.
    server.Send(OnlyClient(), "pong", "");
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
    EXPECT_EQ(static_cast<int>(received.size()) - 1, GetParam().delivered);
    if (GetParam().delivered == 2) {
        EXPECT_EQ(received[0].first, "startStep");
        EXPECT_EQ(received[1].first, "finishStep");
    } else {
        // One message is one envelope on the default WebSocket: two in one is no envelope.
        EXPECT_EQ(log.Errors(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BurstTest,
                         ::testing::Values(BurstCase{ProtocolTypes::TCP, true, 2}, BurstCase{ProtocolTypes::TCP, false, 2},
                                           BurstCase{ProtocolTypes::WEB_SOCKET, true, 2},
                                           BurstCase{ProtocolTypes::WEB_SOCKET, false, 2},
                                           BurstCase{ProtocolTypes::WEB_SOCKET2, true, 0}),
                         [](const auto& info) {
                             // Gives names such as TCP_lines and WEB_SOCKET_joined.
                             return std::string(Name(info.param.protocol)) + (info.param.lineEnds ? "_lines" : "_joined");
                         });

TEST_F(LoopbackTest, MergedRepliesArriveAsSeparateEnvelopesOnTcp) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::TCP));
    // Three pings follow, to match the 3, so that their replies can be merged into one group.
    server.UpdateKnobs([](testserver::Knobs& k) { k.mergeReplies = 3; });
    for (int i = 0; i < 3; ++i) go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("pong") == 3; }));
}

TEST_F(LoopbackTest, KnobsDropAndDelayReplies) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::TCP));
    server.UpdateKnobs([](testserver::Knobs& k) { k.dropReplies = 1; });
    go->Send(RequestCode::ping, "", nullptr);
    // A dropped reply leaves the client nothing to wait for, so the wait is on the server's
    // record. The knob's 1 covers this one reply; the next ping is answered again.
    ASSERT_TRUE(server.WaitFor("dropped", "pong", 5s));

    server.UpdateKnobs([](testserver::Knobs& k) { k.replyDelayMs = 300; });
    // The clock is read before the send, so the measured time covers the whole delay. Only the
    // lower bound is checked, as the upper one depends on the machine.
    auto sent = std::chrono::steady_clock::now();
    go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, 300ms);
    // One pong for two pings: the dropped reply was not merely late.
    EXPECT_EQ(received.size(), 1u);
}

// ---- the default WebSocket: reconnection and retries ----

TEST_F(LoopbackTest, NativeReconnectsAtOnceWithTheCurrentTokenAndReloadsTheGameScene) {
    int reloads = 0;
    // Set before the connection, because the first open reloads as well: the count is 1 after it
    // and 2 after the reconnect.
    GoConnector::GameSceneReload() = [&] { ++reloads; };
    // The scene needs no content; it only has to be the loaded one when the link opens.
    Scenes().Register("Game", [](engine::Scene&) {});
    Scenes().LoadScene("Game");
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET2));
    EXPECT_EQ(reloads, 1);

    // The new token is for the same user 7, so only its tag can tell which of the two was
    // presented. It is stored before the close, and a reconnect that reused the old token would
    // show the old tag.
    std::string fresh = server.IssueToken(7);
    manager->PlayerAccount()->Token = fresh;
    server.CloseAllClients();
    ASSERT_TRUE(Until([&] { return Opens() == 2; }));
    ASSERT_EQ(Entries("upgrade", 101).size(), 2u);
    EXPECT_EQ(Entries("upgrade", 101)[1].tokenTag, TestServer::TokenTag(fresh));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "DISCONNECTED"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "CONNECTED"), 3);  // "CONNECTED" twice, within "DISCONNECTED" once
    EXPECT_EQ(reloads, 2);

    // A round trip shows that the link now sends and receives on the new socket.
    go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
}

// On this transport DisconnectAsync closes the current socket and lets it reconnect, whereas
// Disconnect ends it. The new token is for user 8, so the second upgrade's user shows which token
// was read.
TEST_F(LoopbackTest, NativeDisconnectAsyncReopensWithTheNewToken) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET2));
    std::string fresh = server.IssueToken(8);
    manager->PlayerAccount()->Token = fresh;
    go->DisconnectAsync();
    ASSERT_TRUE(Until([&] { return Opens() == 2; }));
    ASSERT_EQ(Entries("upgrade", 101).size(), 2u);
    EXPECT_EQ(Entries("upgrade", 101)[1].userId, 8);
}

TEST_F(LoopbackTest, NativeRetriesRefusedUpgradesAndDropsSendsMeanwhile) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 2; });
    // Longer than the fixture's interval, to leave time for a send between the first refusal and
    // the next attempt.
    WebSocketNative::RetryInterval() = 0.3;
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return Entries("upgrade", 503).size() == 1; }));
    // No socket is open at this point, so this ping is dropped and not kept for later. That is why
    // the server counts a single ping at the end, the one sent after the open.
    go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Opens() == 1; }));
    // Two refusals with 503 and one upgrade that succeeds make three, and each attempt logs its
    // own TRY.
    EXPECT_EQ(Entries("upgrade").size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TRY"), 3);
    auto native = std::dynamic_pointer_cast<WebSocketNative>(go->Connector()->Transport());
    ASSERT_NE(native, nullptr);
    // A successful open sets the count back to 0, so earlier failures do not use up the attempts
    // of a later reconnect.
    EXPECT_EQ(native->RetryCount(), 0);

    go->Send(RequestCode::ping, "", nullptr);
    ASSERT_TRUE(Until([this] { return Received("pong") == 1; }));
    EXPECT_EQ(server.Count("in", "ping"), 1);
}

TEST_F(LoopbackTest, NativeGivesUpAfterTenFailedAttempts) {
    // Far more refusals than attempts, so the client has to be the one that stops.
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 1000; });
    WebSocketNative::RetryInterval() = 0.02;
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return Entries("upgrade", 503).size() == 10; }));
    // Room for an eleventh attempt to show, if the limit did not hold.
    Runner().RunReal(300ms);
    EXPECT_EQ(Entries("upgrade").size(), 10u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TRY"), 10);
    EXPECT_FALSE(go->IsConnected());
    EXPECT_TRUE(results.empty());  // a failed WebSocket is never a connection result
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LoopbackTest, ATokenTooLongForTheHandshakeIsAFailedAttemptThatIsRetried) {
    // The token comes from the server's sign-in reply; one no header can carry must fail the
    // attempt (and count as one) rather than escape the network thread and leave it hanging.
    manager->PlayerAccount()->Token = std::string(70000, 'a');
    WebSocketNative::RetryInterval() = 0.05;
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return log.Count(engine::LogLevel::Info, "TRY") >= 3; }, 5s));
    auto native = std::dynamic_pointer_cast<WebSocketNative>(go->Connector()->Transport());
    ASSERT_NE(native, nullptr);
    // A third TRY can only follow two failures, so at least two must have been counted by now.
    EXPECT_GE(native->RetryCount(), 2);
    EXPECT_FALSE(go->IsConnected());
    EXPECT_EQ(log.Errors(), 0);
}

// Here each upgrade succeeds and the server closes straight after it. An open sets RetryCount back
// to 0, so a limit on failed attempts alone would never end this loop; sockets that close at once
// need a limit of their own, which also stops at 10 and logs one warning.
TEST_F(LoopbackTest, NativeStopsReconnectingToAServerThatClosesAtOnce) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.closeAfterAccept = 1000; });
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return Entries("open").size() == 10; }));
    Runner().RunReal(500ms);
    EXPECT_EQ(Entries("open").size(), 10u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not reconnecting"), 1);
}

TEST_F(LoopbackTest, NativeDoesNotReconnectWithoutTheApplicationManager) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET2));
    // Only the registration goes away; the fixture's manager pointer keeps the object alive. So it
    // is the failed lookup in the container that stops the reconnect.
    ContainerManager::Remove<ApplicationManager>();
    server.CloseAllClients();
    ASSERT_TRUE(Until([this] { return !go->IsConnected(); }));
    // Long enough for a reconnect to be seen; the number of upgrades has to stay at the first one.
    Runner().RunReal(300ms);
    EXPECT_EQ(Entries("upgrade").size(), 1u);
}

// The counterpart of the DisconnectAsync case: after the close has reached the server, no second
// upgrade may follow, even though token and manager are still in place.
TEST_F(LoopbackTest, DisconnectEndsTheTransportForGood) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET2));
    go->Disconnect();
    ASSERT_TRUE(server.WaitFor("close", "", 5s));
    Runner().RunReal(300ms);
    EXPECT_EQ(Entries("upgrade").size(), 1u);
    EXPECT_TRUE(server.Clients().empty());
}

// ---- the platform WebSocket client ----

TEST_F(LoopbackTest, ClientRetriesEveryIntervalUntilTheServerAccepts) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 3; });
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET));
    EXPECT_EQ(Entries("upgrade", 503).size(), 3u);
    EXPECT_EQ(Entries("upgrade", 101).size(), 1u);
}

// Unlike the default WebSocket, this client does not come back after the server has closed an open
// link, though it does retry until its first open.
TEST_F(LoopbackTest, ClientEndsWhenTheServerCloses) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET));
    server.CloseAllClients();
    ASSERT_TRUE(Until([this] { return !go->IsConnected(); }));
    Runner().RunReal(400ms);
    EXPECT_EQ(Entries("upgrade").size(), 1u);
}

TEST_F(LoopbackTest, ClientClosesOnALostNetworkAndReconnects) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET));
    // Only the reported state changes and loopback itself keeps working, so the closing handshake
    // can still finish and bring its code and reason to the server.
    platform::NetworkAvailability::Report(false);
    ASSERT_TRUE(server.WaitFor("close", "", 5s));
    auto closes = Entries("close");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].status, 1000);
    EXPECT_NE(closes[0].note.find("Network connection lost"), std::string::npos);
    platform::NetworkAvailability::Report(true);
    // Opens counts from the start of the test, so 2 means one reconnect.
    ASSERT_TRUE(Until([this] { return Opens() == 2; }));
    EXPECT_EQ(Entries("upgrade", 101).size(), 2u);
}

// ---- TCP ----

TEST_F(LoopbackTest, TcpReportsTheServerClosing) {
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::TCP));
    // The host comes from IP() and the port from PORT(), not from the TLS port.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Connecting to 127.0.0.1:" + std::to_string(server.TcpPort())), 1);
    server.CloseAllClients();
    // TCP raises a second result when an open link ends: false, with an error text. The WebSocket
    // tests see no such result for a failed attempt.
    ASSERT_TRUE(Until([this] { return results.size() == 2; }));
    EXPECT_FALSE(results[1].first);
    // Only the prefix is fixed; the text after it describes the socket error.
    EXPECT_EQ(results[1].second.rfind("Socket exception: ", 0), 0u) << results[1].second;
    EXPECT_FALSE(go->IsConnected());
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LoopbackTest, TcpToAClosedPortReportsNothing) {
    // Nothing is expected to listen on port 1, so the connection is refused. The attempt is logged
    // but raises no result, unlike the loss of a link that was open.
    GoConnector::PORT() = "1";
    Connect(ProtocolTypes::TCP);
    Runner().RunReal(300ms);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Connecting to 127.0.0.1:1"), 1);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(go->IsConnected());
}

// ---- trust ----

TEST_F(LoopbackTest, TheHostNameLocalhostIsVerifiedToo) {
    // The fixture dials the server's own address; this replaces it with a name, which the
    // certificate has to cover too.
    GoConnector::IP() = "localhost:" + std::to_string(server.TlsPort());
    ASSERT_TRUE(ConnectAndWait(ProtocolTypes::WEB_SOCKET2));
}

TEST_F(LoopbackTest, APeerSignedByAnotherCaIsRefused) {
    testsupport::TempFolder folder;
    std::string other = (folder.Path() / "other-ca.pem").string();
    testserver::WritePemFile(other, testserver::MakeUnrelatedCaPem());
    // Takes the place of the server's own CA that the fixture had set, so the server's certificate
    // no longer leads to a trusted one.
    platform::TlsTrust::SetExtraCaFile(other);
    // Keeps a second attempt out of the test, so the warning is logged exactly once.
    WebSocketNative::RetryInterval() = 10;
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return log.Count(engine::LogLevel::Warning, "certificate verify failed") == 1; }));
    EXPECT_FALSE(go->IsConnected());
    // TLS fails before any HTTP is sent, so the server never sees an upgrade request.
    EXPECT_TRUE(Entries("upgrade").empty());
}

// The certificate hosts have to be known before the base constructor starts the server, so they
// cannot be changed in a test body and need a fixture of their own.
class OtherHostTest : public LoopbackTest {
protected:
    // Static because it is called to build the argument of the base constructor, before any part
    // of the object exists.
    static testserver::ServerConfig OtherHost() {
        testserver::ServerConfig config;
        // Replaces the default list, so the certificate covers neither the loopback address nor
        // localhost.
        config.certificateHosts = {"other.invalid"};
        return config;
    }
    OtherHostTest() : LoopbackTest(OtherHost()) {}
};

// The fixture's CA is still trusted here, so the name is the only thing wrong with the
// certificate. It fails with the same warning as an unknown CA.
TEST_F(OtherHostTest, ACertificateForAnotherHostIsRefused) {
    WebSocketNative::RetryInterval() = 10;
    Connect(ProtocolTypes::WEB_SOCKET2);
    ASSERT_TRUE(Until([this] { return log.Count(engine::LogLevel::Warning, "certificate verify failed") == 1; }));
    EXPECT_FALSE(go->IsConnected());
    EXPECT_TRUE(Entries("upgrade").empty());
}

}  // namespace

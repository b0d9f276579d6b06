/*
 * Runs a GoServer over a transport made of plain fields, so what passes between the two can be
 * checked without a socket. Events raised on the transport go into the server, the test steps
 * frames through Runner(), and delivered envelopes land in `received`; what the server asks of the
 * transport lands in its lists and counters. Messages, and errors raised on another thread, wait
 * for a frame, so a test has to step before it looks. An opened connection is reported at once
 * when raised on the test's own thread.
 */
#include "server/link/GoServer.h"

#include "engine/core/MainThread.h"
#include "server/link/GoConnector.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace {

using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::IProtocol;
using Tessary::Server::RequestCode;

// A transport that records what the connector asks of it; tests raise its events by hand.
class RecordingTransport : public IProtocol {
public:
    // Connect does not touch this flag; Open sets it and CloseConnectionAsync clears it, so a test
    // decides when the connection counts as up.
    bool connected = false;
    std::vector<std::string> sent;
    std::vector<std::pair<std::string, int>> connects;
    int closes = 0;
    int checks = 0;

    bool IsConnected() const override { return connected; }
    void CloseConnectionAsync() override {
        ++closes;
        connected = false;
    }
    void Connect(const std::string& ip, int port) override { connects.emplace_back(ip, port); }
    void Send(const std::string& package) override { sent.push_back(package); }
    void CheckConnection() override { ++checks; }

    // What a transport does when its connection opens.
    void Open() {
        // Set before the event, so a listener that asks IsConnected from inside OnConnected
        // already gets true.
        connected = true;
        OnConnected.Raise();
    }
};

class GoServerPumpTest : public testsupport::EngineFixture {
protected:
    GoServerPumpTest() : transport(std::make_shared<RecordingTransport>()), server(std::make_shared<GoServer>(transport)) {
        server->MessageGot.Add([this](const std::string& action, const std::string& data) {
            received.emplace_back(action, data);
        });
    }

    // Declared before `server` because members are initialised in declaration order and the server
    // is built from this pointer. It also keeps the transport alive once the server has let go of
    // it.
    std::shared_ptr<RecordingTransport> transport;
    std::shared_ptr<GoServer> server;
    std::vector<std::pair<std::string, std::string>> received;
};

// Three texts take three frames, one each; the three further frames bring nothing, so no envelope
// is delivered twice.
TEST_F(GoServerPumpTest, DeliversOneQueuedEnvelopePerFrameOldestFirst) {
    transport->OnMessageReceived.Raise(R"({"action":"startStep","data":"1"})");
    transport->OnMessageReceived.Raise(R"({"action":"finishStep","data":"2"})");
    transport->OnMessageReceived.Raise(R"({"action":"pong","data":""})");

    Runner().Step();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], (std::pair<std::string, std::string>{"startStep", "1"}));
    Runner().Step();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].first, "finishStep");
    Runner().Step();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[2], (std::pair<std::string, std::string>{"pong", ""}));
    Runner().RunFrames(3);
    EXPECT_EQ(received.size(), 3u);
}

TEST_F(GoServerPumpTest, TextsQueuedFromAnotherThreadArriveInOrder) {
    std::thread io([this] {
        for (int i = 0; i < 20; ++i)
            transport->OnMessageReceived.Raise(R"({"action":"ping","data":")" + std::to_string(i) + "\"}");
    });
    // Joined before the first frame, so all twenty texts are already queued and twenty frames
    // deliver exactly those.
    io.join();
    Runner().RunFrames(20);
    ASSERT_EQ(received.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(received[i].second, std::to_string(i));
}

TEST_F(GoServerPumpTest, GoesOnAfterABadEnvelopeAndAThrowingListener) {
    transport->OnMessageReceived.Raise("this is no envelope");
    transport->OnMessageReceived.Raise(R"({"action":"boom","data":""})");
    transport->OnMessageReceived.Raise(R"({"action":"gameStart","data":"{}"})");
    server->MessageGot.Add([](const std::string& action, const std::string&) {
        if (action == "boom") throw std::runtime_error("listener failed");
    });

    // The unreadable text uses up a frame of its own: it logs one error and reaches no listener,
    // and the next envelope waits for the next Step.
    Runner().Step();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(log.Errors(), 1);
    Runner().Step();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "listener failed"), 1);
    Runner().Step();
    ASSERT_FALSE(received.empty());
    // Looks at the last entry, not the count, so the check does not depend on whether the
    // recording listener got "boom" before the other one threw.
    EXPECT_EQ(received.back(), (std::pair<std::string, std::string>{"gameStart", "{}"}));
    EXPECT_EQ(log.Errors(), 2);
}

TEST_F(GoServerPumpTest, DropsSendsUntilConnectedThenWritesTheEnvelope) {
    // Sent before the connection opens, this request is lost, not kept: the four entries counted
    // below are just the four sends made after Open.
    server->Send(RequestCode::purchasesRequest, "", nullptr);
    EXPECT_TRUE(transport->sent.empty());

    transport->Open();
    server->Send(RequestCode::purchasesRequest, "", nullptr);
    auto extra = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3});
    server->Send(RequestCode::purchasesRequest, "", extra);
    server->LeaveRoom();
    server->Send(RequestCode::logoutUser, "42", nullptr);
    ASSERT_EQ(transport->sent.size(), 4u);
    EXPECT_EQ(transport->sent[0], R"({"action":"purchasesRequest","data":""})");
    // The three extra bytes leave no mark on the envelope; its text equals that of the send
    // without them.
    EXPECT_EQ(transport->sent[1], transport->sent[0]);
    EXPECT_EQ(transport->sent[2], R"({"action":"leaveRoom","data":""})");
    EXPECT_EQ(transport->sent[3], R"({"action":"logoutUser","data":"42"})");
}

TEST_F(GoServerPumpTest, ConnectUsesTheSettingsAndSkipsAConnectedTransport) {
    GoConnector::IP() = "game.example:8443";
    GoConnector::PORT() = "not a number";
    server->Connect();
    ASSERT_EQ(transport->connects.size(), 1u);
    // A port that does not parse becomes 0, and the address is handed over whole, with its own
    // ":8443".
    EXPECT_EQ(transport->connects[0], (std::pair<std::string, int>{"game.example:8443", 0}));

    GoConnector::PORT() = "5000";
    transport->Open();
    server->Connect();
    EXPECT_EQ(transport->connects.size(), 1u);
}

TEST_F(GoServerPumpTest, ReportsConnectionsAndErrorsOnTheMainThread) {
    std::vector<std::pair<bool, std::optional<std::string>>> results;
    server->ConnectionResult.Add([&](bool ok, const std::optional<std::string>& error) { results.emplace_back(ok, error); });

    transport->Open();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].first);
    EXPECT_FALSE(results[0].second.has_value());

    std::thread io([this] { transport->OnError.Raise("Socket exception: reset"); });
    io.join();
    // The error came from another thread, so it is still waiting here; the Step below hands it
    // over on the test's thread.
    EXPECT_EQ(results.size(), 1u);
    Runner().Step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[1].first);
    EXPECT_EQ(results[1].second, "Socket exception: reset");
}

TEST_F(GoServerPumpTest, DisconnectStopsThePumpAndEndsTheTransport) {
    transport->Open();
    // Still queued when the server disconnects, so it must be discarded along with the text raised
    // after the end.
    transport->OnMessageReceived.Raise(R"({"action":"ping","data":""})");
    server->Disconnect();
    EXPECT_EQ(transport->closes, 1);
    EXPECT_FALSE(server->IsConnected());
    EXPECT_EQ(server->Connector()->Transport(), nullptr);

    transport->OnMessageReceived.Raise(R"({"action":"ping","data":""})");
    Runner().RunFrames(3);
    EXPECT_TRUE(received.empty());
    server->Send(RequestCode::ping, "", nullptr);
    EXPECT_TRUE(transport->sent.empty());
}

// Unlike Disconnect, this closes the transport but keeps it attached, so a text that arrives after
// the close is still delivered on the next frame.
TEST_F(GoServerPumpTest, DisconnectAsyncClosesButKeepsPumping) {
    transport->Open();
    server->DisconnectAsync();
    EXPECT_EQ(transport->closes, 1);
    transport->OnMessageReceived.Raise(R"({"action":"pong","data":""})");
    Runner().Step();
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(GoServerPumpTest, DisposeStopsThePumpOnlyAndQuitDisconnects) {
    transport->Open();
    server->Dispose();
    transport->OnMessageReceived.Raise(R"({"action":"pong","data":""})");
    Runner().RunFrames(2);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(server->IsConnected());

    // Dispose left the connection open, and quitting still closes it, so the server's reaction to
    // the quit outlives Dispose.
    Engine().Quit();
    EXPECT_EQ(transport->closes, 1);
}

TEST_F(GoServerPumpTest, AListenerMayDropTheLastReferenceToTheServer) {
    server->MessageGot.Add([this](const std::string&, const std::string&) { server.reset(); });
    transport->OnMessageReceived.Raise(R"({"action":"pong","data":""})");
    Runner().Step();
    EXPECT_EQ(server, nullptr);
    EXPECT_EQ(received.size(), 1u);
    // One more frame after the server is gone: the pump must not touch it again.
    Runner().Step();
}

}  // namespace

// Requests held for a reopened connection: the queue itself, and the server link over a real TLS
// WebSocket to the test server, closing and reopening with another account's token.
#include "foundation/container/ContainerManager.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/link/HeldRequests.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordByUser.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Tessary::Application::ApplicationManager;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::HeldRequests;
using Tessary::Server::ProtocolTypes;
using Tessary::Server::RequestCode;
using Tessary::Server::WebSocketNative;

std::vector<std::string> Names(const std::vector<HeldRequests::Request>& requests) {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(Common::Serialization::EnumToString(r.code) + ":" + r.data);
    return out;
}

TEST(HeldRequestsQueue, ReleasesInOrderSkipsDroppedTicketsAndForgetsOnClear) {
    HeldRequests queue;
    auto purchases = queue.Hold(RequestCode::purchasesRequest, "");
    auto join = queue.Hold(RequestCode::joinRoom, "{}");
    auto balance = queue.Hold(RequestCode::balanceRequest, "");
    join.Drop();
    join.Drop();  // a second drop does nothing
    EXPECT_FALSE(join.Held());
    EXPECT_TRUE(purchases.Held());
    EXPECT_EQ(Names(queue.Pending()), (std::vector<std::string>{"purchasesRequest:", "balanceRequest:"}));

    auto settings = queue.Hold(RequestCode::settingsRequest, "");
    queue.HoldEverything();
    std::vector<std::string> sent;
    queue.Release([&](RequestCode code, const std::string& data) {
        sent.push_back(Common::Serialization::EnumToString(code) + ":" + data);
        // From inside a send: a ticket already released changes nothing, one still to come is
        // taken out.
        purchases.Drop();
        settings.Drop();
    });
    EXPECT_EQ(sent, (std::vector<std::string>{"purchasesRequest:", "balanceRequest:"}));
    EXPECT_FALSE(queue.HoldingEverything());
    EXPECT_EQ(queue.Count(), 0u);
    EXPECT_FALSE(balance.Held());

    auto late = queue.Hold(RequestCode::joinRoom, "{}");
    queue.HoldEverything();
    queue.Clear();
    EXPECT_FALSE(late.Held());
    EXPECT_FALSE(queue.HoldingEverything());
    sent.clear();
    queue.Release([&](RequestCode, const std::string&) { sent.push_back("any"); });
    EXPECT_TRUE(sent.empty());
}

// The default transport against the test server: the account signs in again in the menu, the
// socket closes and reopens with the new token.
class HeldRequestsLoopback : public testsupport::EngineFixture {
protected:
    HeldRequestsLoopback() {
        server.Start();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        manager = std::make_shared<ApplicationManager>();
        ContainerManager::Add<ApplicationManager>(manager);
        manager->PlayerAccount()->Token = server.IssueToken(7);
        GoConnector::IP() = server.TlsAddress();
        GoConnector::PROTOCOL() = ProtocolTypes::WEB_SOCKET2;
        WebSocketNative::RetryInterval() = 0.1;
        go = std::make_shared<GoServer>();
        go->ConnectionResult.Add([this](bool ok, const std::optional<std::string>&) { opens += ok; });
    }
    ~HeldRequestsLoopback() override {
        if (go) go->Disconnect();
        go.reset();
        ContainerManager::Clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }

    bool Until(const std::function<bool()>& done) { return Runner().RunUntilReal(done, 10s); }

    // The client's envelopes of `action`, as "user id: data".
    std::vector<std::string> In(const std::string& action) {
        return testsupport::ClientEnvelopesByUser(server.Record(), action);
    }

    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<ApplicationManager> manager;
    std::shared_ptr<GoServer> go;
    int opens = 0;
};

TEST_F(HeldRequestsLoopback, WhatIsSentWhileTheSocketReopensGoesOnTheNewSocketOnly) {
    go->Connect();
    ASSERT_TRUE(Until([&] { return opens == 1; }));

    manager->PlayerAccount()->Token = server.IssueToken(8);
    go->HoldUntilReconnected();
    go->Send(RequestCode::purchasesRequest, "");
    go->Send(RequestCode::balanceRequest, "");
    EXPECT_EQ(go->Held().Count(), 2u);
    go->DisconnectAsync();
    ASSERT_TRUE(Until([&] { return opens == 2 && server.Count("in") >= 2; })) << server.RecordJson();
    Runner().RunReal(100ms);

    EXPECT_EQ(In("purchasesRequest"), (std::vector<std::string>{"8: "})) << server.RecordJson();
    EXPECT_EQ(In("balanceRequest"), (std::vector<std::string>{"8: "}));
    EXPECT_EQ(go->Held().Count(), 0u);
    // Held no longer: the next request goes at once.
    go->Send(RequestCode::settingsRequest, "");
    ASSERT_TRUE(server.WaitFor("in", "settingsRequest"));
}

TEST_F(HeldRequestsLoopback, ARequestMadeWhileDisconnectedWaitsForTheOpenUnlessItsTicketIsDropped) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 2; });
    go->Connect();
    auto kept = go->SendWhenConnected(RequestCode::joinRoom, R"({"forceCreate":true})");
    auto dropped = go->SendWhenConnected(RequestCode::roomsRequest, "7");
    EXPECT_TRUE(kept.Held());
    dropped.Drop();
    ASSERT_TRUE(Until([&] { return opens == 1 && server.Count("in") >= 1; })) << server.RecordJson();
    Runner().RunReal(100ms);
    EXPECT_EQ(In("joinRoom"), (std::vector<std::string>{R"(7: {"forceCreate":true})"}));
    EXPECT_EQ(server.Count("in", "roomsRequest"), 0);
    EXPECT_FALSE(kept.Held());

    // Connected: nothing is held.
    auto now = go->SendWhenConnected(RequestCode::roomsRequest, "7");
    EXPECT_FALSE(now.Held());
    ASSERT_TRUE(server.WaitFor("in", "roomsRequest"));
}

TEST_F(HeldRequestsLoopback, AnEndedConnectionForgetsWhatWasHeld) {
    go->HoldUntilReconnected();
    go->Send(RequestCode::balanceRequest, "");
    auto ticket = go->SendWhenConnected(RequestCode::joinRoom, "{}");
    go->Disconnect();
    EXPECT_EQ(go->Held().Count(), 0u);
    EXPECT_FALSE(ticket.Held());
    EXPECT_FALSE(go->Held().HoldingEverything());
}

// A sign-out asked while the socket reopens for the new account is that account's last word: the
// ended connection still carries it on the reopened socket, and nothing else.
TEST_F(HeldRequestsLoopback, AnEndedConnectionStillSendsAHeldSignOutOnTheReopenedSocketAndThenEnds) {
    struct Case {
        const char* name;
        RequestCode code;
        const char* data;
    };
    const Case cases[] = {
        {"logoutUser", RequestCode::logoutUser, "8"},
        {"deleteUser", RequestCode::deleteUser, R"({"id":8})"},
    };
    // A retry would come long after the sign-out: the ended connection does not wait for it.
    WebSocketNative::RetryInterval() = WebSocketNative::RETRY_INTERVAL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.ClearRecord();
        manager->PlayerAccount()->Token = server.IssueToken(7);
        go = std::make_shared<GoServer>();
        go->ConnectionResult.Add([this](bool ok, const std::optional<std::string>&) { opens += ok; });
        opens = 0;
        go->Connect();
        ASSERT_TRUE(Until([&] { return opens == 1; }));

        // The first reopening is refused, so the sign-out comes while the transport waits to retry.
        server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 1; });
        manager->PlayerAccount()->Token = server.IssueToken(8);
        go->HoldUntilReconnected();
        go->Send(RequestCode::balanceRequest, "");
        go->DisconnectAsync();
        ASSERT_TRUE(Until([&] { return server.Count("upgrade") >= 2; })) << server.RecordJson();
        go->Send(c.code, c.data);
        go->Disconnect();
        EXPECT_TRUE(go->SayingFarewell());
        EXPECT_EQ(go->Held().Count(), 0u);
        go->Disconnect();  // a second end while the request waits changes nothing
        EXPECT_TRUE(go->SayingFarewell());

        // Whoever let the server go, the request still goes out; then the transport ends.
        std::weak_ptr<GoServer> left = go;
        go.reset();
        ASSERT_TRUE(Until([&] { return left.expired(); })) << server.RecordJson();
        // The guest's socket and then the reopened one closed.
        ASSERT_TRUE(Until([&] { return server.Count("close") >= 2; })) << server.RecordJson();
        EXPECT_EQ(In(c.name), (std::vector<std::string>{std::string("8: ") + c.data})) << server.RecordJson();
        EXPECT_EQ(server.Count("in", "balanceRequest"), 0) << "only the sign-out outlives the end";
        EXPECT_EQ(opens, 1) << "the ended server announces no new connection";
        EXPECT_EQ(log.Errors(), 0);
    }
}

TEST_F(HeldRequestsLoopback, AHeldSignOutWaitsBoundedForASocketThatNeverReopens) {
    GoServer::FarewellWait() = 0.3;
    server.UpdateKnobs([](testserver::Knobs& k) { k.refuseUpgrades = 100; });
    go->HoldUntilReconnected();
    go->Send(RequestCode::logoutUser, "7");
    go->Disconnect();
    EXPECT_TRUE(go->SayingFarewell());
    std::weak_ptr<GoServer> left = go;
    go.reset();
    ASSERT_TRUE(Until([&] { return left.expired(); }));
    EXPECT_EQ(server.Count("in", "logoutUser"), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "did not reopen in time"), 1);
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

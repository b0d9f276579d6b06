/*
 * Checks a support chat that asks the server for the conversation, stores each readable reply in
 * order of time and raises an event for it. Time formatting is tested alone, the chat's rules
 * against a recording server that delivers messages inside the call, and the full path over a TLS
 * connection to a test server. The chat is used through static calls and takes its server from the
 * container, so the account and server are registered before Init. A repeated Init replaces the
 * earlier subscription instead of adding one.
 */
#include "application/services/SupportChat.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/TestServer.h"

#include <regex>

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;
using Container::ContainerManager;
using Server::Data::SupportChatMessageData;
using Tessary::Application::ApplicationManager;
using Tessary::Application::SupportChat;
using Tessary::Server::RequestCode;

struct CreatedCase {
    sys_seconds time;
    const char* text;
};

TEST(SupportChatCreated, IsUtcYearMonthDayAndA24HourClock) {
    // The cases cover the places where a format can slip: 3 March needs its zeros as 03-03, 14h
    // must not become 02, midnight is 00 and half past noon stays 12:30.
    const CreatedCase cases[] = {
        {sys_days(2024y / March / 3) + 14h + 7min + 5s, "2024-03-03 14:07:05"},
        {sys_days(2024y / March / 3), "2024-03-03 00:00:00"},
        {sys_days(1999y / December / 31) + 23h + 59min + 59s, "1999-12-31 23:59:59"},
        {sys_days(2030y / January / 9) + 12h + 30min, "2030-01-09 12:30:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(SupportChat::CreatedText(c.time), c.text);
    EXPECT_EQ(SupportChat::CreatedText(sys_days(2024y / March / 3) + 14h + 7min + 5s + 999ms), "2024-03-03 14:07:05")
        << "fractions of a second are dropped, not rounded";
}

// An empty `created` makes an undated message. The user id is the same for all of them, since only
// ids and times matter to the ordering tests.
SupportChatMessageData Message(const char* id, const char* created) { return {id, "7", "text", created}; }

std::string Conversation(const std::vector<SupportChatMessageData>& messages) {
    auto data = std::make_shared<Server::Data::SupportChatData>();
    // `messages` is a pointer, so the list has to exist before it is assigned through. An empty
    // vector therefore gives a list with no entries, which differs from the case with no list at
    // all.
    data->messages = Common::Serialization::MakeList<SupportChatMessageData>();
    *data->messages = messages;
    return Common::Serialization::JsonSerializer::Serialize(data);
}

std::vector<std::string> StoredIds() {
    std::vector<std::string> ids;
    // A message without an id shows up as "?" in the comparison, where reading the empty optional
    // with value() would throw.
    for (const auto& m : SupportChat::RequestChatMessages()) ids.push_back(m.messageId.value_or("?"));
    return ids;
}

class SupportChatTest : public testsupport::EngineFixture {
protected:
    SupportChatTest() {
        auto application = std::make_shared<ApplicationManager>();
        application->PlayerAccount()->SetPlayerId(7);
        ContainerManager::Add<ApplicationManager>(application);
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        raised = SupportChat::MessageGot().Add([this] { ++updates; });
    }
    ~SupportChatTest() override { ContainerManager::Clear(); }

    testsupport::TempDataFolder data;
    // Created before the constructor body registers it. The fixture keeps its own share, so a test
    // can take the server out of the container and still inspect what it received.
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    // Ends the subscription together with the fixture. The event is reached statically and its
    // handler holds `this`, so a connection left behind would count into a fixture that is gone.
    engine::ScopedConnection raised;
    int updates = 0;
};

struct OrderCase {
    const char* name;
    std::string data;
    std::vector<std::string> stored;
};

TEST_F(SupportChatTest, StoresTheConversationEarliestFirst) {
    // In the first case undated "b" leads, then "c" at 09:59:00, then "a" at 10:00:05. In the
    // second, "a" and "b" share a time and keep their received order behind the earlier "c".
    // Empty, unreadable and null times are all treated alike, as the earliest.
    const OrderCase cases[] = {
        {"dated, undated and earlier",
         Conversation({Message("a", "2024-03-03 10:00:05"), Message("b", ""), Message("c", "2024-03-03 09:59:00")}),
         {"b", "c", "a"}},
        {"equal times keep their order",
         Conversation({Message("a", "2024-03-03 10:00:00"), Message("b", "2024-03-03 10:00:00"),
                       Message("c", "2024-03-03 09:00:00")}),
         {"c", "a", "b"}},
        {"an unreadable time counts as the earliest",
         Conversation({Message("a", "2024-03-03 10:00:05"), Message("b", "soon")}), {"b", "a"}},
        {"a null time counts as the earliest",
         R"({"messages":[{"messageId":"a","created":"2024-03-03 10:00:05"},{"messageId":"b","created":null}]})",
         {"b", "a"}},
        {"no messages", Conversation({}), {}},
        {"no list at all", "{}", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SupportChat::Init();
        // Puts a message in first, so the two empty cases prove that a reply replaces the
        // conversation. This delivery raises the event too, which is why the counter is reset
        // after it.
        server->Deliver("supportChatUpdate", Conversation({Message("old", "")}));
        updates = 0;
        server->Deliver("supportChatUpdate", c.data);
        EXPECT_EQ(StoredIds(), c.stored);
        EXPECT_EQ(updates, 1);
    }
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SupportChatTest, AnUnreadableUpdateKeepsTheConversationAndRaisesNothing) {
    SupportChat::Init();
    server->Deliver("supportChatUpdate", Conversation({Message("a", "2024-03-03 10:00:05")}));
    updates = 0;
    // One text is cut off, while the other two are valid JSON of the wrong kind, null and an
    // array. An empty object is different: it is readable and counts as a conversation without
    // messages.
    for (const char* data : {"{\"messages\":", "null", "[1,2]"}) {
        server->Deliver("supportChatUpdate", data);
        EXPECT_EQ(StoredIds(), std::vector<std::string>{"a"}) << data;
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Support chat"), 3);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SupportChatTest, InitStartsEmptyAsksOnceAndARepeatedInitSubscribesOnce) {
    EXPECT_TRUE(SupportChat::RequestChatMessages().empty()) << "nothing before Init";
    EXPECT_FALSE(SupportChat::supportChat());
    SupportChat::Init();
    SupportChat::Init();
    EXPECT_EQ(server->MessageGot.Count(), 1u);
    ASSERT_TRUE(SupportChat::supportChat());
    EXPECT_TRUE(SupportChat::RequestChatMessages().empty());
    // Both Init calls send a request, although the handler is attached only once. The request
    // carries the player id as plain text.
    EXPECT_EQ(server->Count(RequestCode::supportChatUpdate), 2);
    EXPECT_EQ(server->sent.back().data, "7");

    server->sent.clear();
    // The notification has no content and merely prompts a new request. A handler attached twice
    // would send two.
    server->Deliver("supportMessage", "");
    ASSERT_EQ(server->sent.size(), 1u) << "one notification, one request";
    EXPECT_EQ(server->sent[0].code, RequestCode::supportChatUpdate);
    // An action of another kind must not trigger a request, so the count stays at one.
    server->Deliver("chatMessage", "{}");
    EXPECT_EQ(server->sent.size(), 1u);
}

TEST_F(SupportChatTest, AServerOfALaterStartUpNeedsItsOwnInit) {
    SupportChat::Init();
    auto later = std::make_shared<testsupport::RecordingServer>();
    ContainerManager::Remove<Tessary::Server::ServerBase>();
    ContainerManager::Add<Tessary::Server::ServerBase>(later);
    // Replacing the server in the container does not move the subscription, so this notification
    // goes unheard until Init runs again.
    later->Deliver("supportMessage", "");
    EXPECT_TRUE(later->sent.empty());
    SupportChat::Init();
    EXPECT_EQ(server->MessageGot.Count(), 0u) << "the old server is let go";
    EXPECT_EQ(later->MessageGot.Count(), 1u);
}

TEST_F(SupportChatTest, WithoutAServerNothingIsSentOrSubscribed) {
    // The fixture still holds the server, so its empty list of sent messages can be checked after
    // the removal.
    ContainerManager::Remove<Tessary::Server::ServerBase>();
    SupportChat::Init();
    SupportChat::SendMessage("hello");
    SupportChat::RequestChatUpdate();
    EXPECT_TRUE(server->sent.empty());
    EXPECT_EQ(server->MessageGot.Count(), 0u);
    EXPECT_EQ(log.Errors(), 0) << "a missing server is no error";
}

// Against the test server over TLS.
class SupportChatWire : public testsupport::EngineFixture {
protected:
    SupportChatWire() {
        testServer.OnAction("supportMessage", [this](testserver::ClientContext&, const std::string& data) {
            std::lock_guard lock(mutex);
            stored.push_back(Common::Serialization::JsonSerializer::Deserialize<SupportChatMessageData>(data));
        });
        // Answers with everything stored so far, so a message that arrived before the request is
        // part of the reply.
        testServer.OnAction("supportChatUpdate", [this](testserver::ClientContext& client, const std::string&) {
            std::lock_guard lock(mutex);
            client.Reply("supportChatUpdate", Conversation(stored));
        });
        testServer.Start();
        // The client has to know the test server's certificate authority before it connects, or
        // the TLS handshake would fail.
        platform::TlsTrust::SetExtraCaFile(testServer.CaFile());
        auto application = std::make_shared<ApplicationManager>();
        application->PlayerAccount()->SetPlayerId(7);
        // The token is issued for the same player id the account was given above.
        application->PlayerAccount()->Token = testServer.IssueToken(7);
        ContainerManager::Add<ApplicationManager>(application);
        Tessary::Server::GoConnector::IP() = testServer.TlsAddress();
        Tessary::Server::GoConnector::PROTOCOL() = Tessary::Server::ProtocolTypes::WEB_SOCKET2;
        go = std::make_shared<Tessary::Server::GoServer>();
        bool open = false;
        auto c = go->ConnectionResult.Add([&](bool ok, const std::optional<std::string>&) { open = ok; });
        go->Connect();
        // Frames must keep running while waiting, for at most ten seconds of real time. EXPECT is
        // used because the ASSERT macros return from the function, which a constructor does not
        // allow.
        EXPECT_TRUE(Runner().RunUntilReal([&] { return open; }, 10s));
        ContainerManager::Add<Tessary::Server::ServerBase>(go);
        raised = SupportChat::MessageGot().Add([this] { ++updates; });
    }
    ~SupportChatWire() override {
        // The client disconnects while the test server is still running, which is stopped last.
        go->Disconnect();
        ContainerManager::Clear();
        testServer.Stop();
    }

    // Leaves out pings, whose number depends on how long the test runs; they would upset the
    // counts and positions checked below.
    std::vector<testserver::RecordEntry> In() {
        std::vector<testserver::RecordEntry> in;
        for (const auto& e : testServer.Record())
            if (e.kind == "in" && e.action != "ping") in.push_back(e);
        return in;
    }

    testsupport::TempDataFolder data;
    testserver::TestServer testServer;
    std::mutex mutex;
    // Shared between the server's handlers and the tests, and touched only with `mutex` held.
    std::vector<SupportChatMessageData> stored;
    std::shared_ptr<Tessary::Server::GoServer> go;
    engine::ScopedConnection raised;
    int updates = 0;
};

TEST_F(SupportChatWire, HelloIsSentWithAUtcTimeThenTheConversationIsAskedForAndStored) {
    SupportChat::Init();
    // Waiting for the first reply makes sure that the request from Init is recorded ahead of the
    // message.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return updates == 1; }, 10s)) << "the first conversation";
    EXPECT_TRUE(SupportChat::RequestChatMessages().empty());

    // Rounded down because the sent time has whole seconds only: a message sent at 10:00:05.7 says
    // 10:00:05, which would lie before an unrounded start.
    auto before = floor<seconds>(system_clock::now());
    SupportChat::SendMessage("hello");
    // The second update can only follow the request sent after the message, so by now the server
    // has stored "hello" and returned it.
    ASSERT_TRUE(Runner().RunUntilReal([&] { return updates == 2; }, 10s));
    auto after = system_clock::now();

    auto in = In();
    ASSERT_EQ(in.size(), 3u);
    EXPECT_EQ(in[0].action, "supportChatUpdate");
    EXPECT_EQ(in[0].data, "7");
    EXPECT_EQ(in[1].action, "supportMessage");
    EXPECT_EQ(in[2].action, "supportChatUpdate");
    auto sent = Common::Serialization::JsonSerializer::Deserialize<SupportChatMessageData>(in[1].data);
    // The client puts the player id into both id fields.
    EXPECT_EQ(sent.messageId, "7");
    EXPECT_EQ(sent.userId, "7");
    EXPECT_EQ(sent.messageText, "hello");
    ASSERT_TRUE(sent.created);
    EXPECT_TRUE(std::regex_match(*sent.created, std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})"))) << *sent.created;
    // Read back as UTC; a local time would miss the window by the offset of its time zone.
    auto created = sent.GetCreateDateTime();
    EXPECT_GE(created, before);
    EXPECT_LE(created, after) << "the time is UTC";

    auto messages = SupportChat::RequestChatMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].messageText, "hello");
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SupportChatWire, SupportsNotificationAsksForTheConversationAgain) {
    SupportChat::Init();
    ASSERT_TRUE(Runner().RunUntilReal([&] { return updates == 1; }, 10s));
    {
        // The lock ends with this block. Held any longer, it would block the handler that answers
        // the request, and the wait below would time out.
        std::lock_guard lock(mutex);
        // Listed with the later message first, so the order checked at the end has to come from
        // the client's sorting.
        stored = {{"s1", "0", "How can we help?", "2024-03-03 10:00:05"}, {"s0", "0", "Welcome", "2024-03-03 09:59:00"}};
    }
    auto clients = testServer.Clients();
    ASSERT_EQ(clients.size(), 1u);
    testServer.Send(clients[0].id, "supportMessage", "");
    ASSERT_TRUE(Runner().RunUntilReal([&] { return updates == 2; }, 10s));
    // One request comes from Init and one from the notification, which itself carries no text.
    EXPECT_EQ(testServer.Count("in", "supportChatUpdate"), 2);
    auto messages = SupportChat::RequestChatMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].messageText, "Welcome");
    EXPECT_EQ(messages[1].messageText, "How can we help?");
}

}  // namespace

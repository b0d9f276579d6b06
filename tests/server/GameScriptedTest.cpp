// Scripted mode of the test server: a room run by a bot manager, bot commands, sends and drops
// at a step, faults of the reconnection replay, watchers, the round hold, an action delayed and
// a public room that asks before it starts, and identity on TCP.
#include "tests/server/GameWireFixture.h"
#include "tests/support/WireBot.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::WireBot;

// Runs rooms on a live test server and checks that instructions given through admin routes or
// knobs show up in what the clients receive. The fixture sets short delays and a seed; a test then
// changes the knobs it needs, connects clients under its own user ids, and sends messages by hand
// or lets a WireBot play through PlayUntil. Results are read from a client's received messages,
// the room's state and the server's record. The server answers asynchronously, so a step waits for
// its message before the next one relies on it. The last test uses its own server and a plain TCP
// socket.
class GameScriptedTest : public testsupport::GameWireFixture {
protected:
    GameScriptedTest() {
        Knobs([](auto& k) {
            k.botDelayMs = 20;
            k.passDelayMs = 0;
            k.confirmSeconds = 3;
            k.roundOverPauseMs = 200;
            k.gameOverPauseMs = 200;
            k.noTablePauseMs = 50;
            k.seed = 5;
        });
    }
};

TEST_F(GameScriptedTest, ABotManagersRoomStartsWhenFullAndItsBotsObeyCommands) {
    // Two bots in three seats leave one free, so the single join below fills the room and brings
    // on the manager's question.
    json made = Admin("/admin/rooms", {{"gameType", "TELEPHONE"}, {"usersAmount", 3}, {"bots", 2}, {"botManager", true},
                                       {"password", "909090"}});
    std::string id = made["id"];
    int bossBot = made["bots"][0];
    int otherBot = made["bots"][1];
    auto& client = Connect(601);
    client.Send("joinRoom", testsupport::JoinJson(false, false, true, "101", 0, 0, "909090"));
    ASSERT_TRUE(client.WaitFor("userJoinedRoom"));
    // A client that has joined gets nothing of the room until it asks for the state, so
    // gamePrestart depends on this send.
    client.Send("gameProgress");
    ASSERT_TRUE(client.WaitFor("gamePrestart"));
    EXPECT_EQ(Room(id)["manager"], bossBot);

    // The bot manager asks once the seats are taken; a decline cancels (held, it asks no more).
    auto ask = client.WaitFor("confirmGameStart");
    ASSERT_TRUE(ask);
    EXPECT_EQ(json::parse(ask->data)["gameData"]["roomManager"], bossBot);
    // The hold goes in before the decline; the other way round the manager could ask again by
    // itself, and the counts of confirmGameStart below would no longer match the start commands.
    Admin("/admin/rooms/" + id + "/bot", {{"botId", bossBot}, {"command", "hold"}});
    client.Send("decline");
    ASSERT_TRUE(client.WaitFor("confirmRoundCancel"));
    // A bot told to decline cancels the next start by itself.
    Admin("/admin/rooms/" + id + "/bot", {{"botId", otherBot}, {"command", "decline"}});
    Admin("/admin/rooms/" + id + "/bot", {{"botId", bossBot}, {"command", "start"}});
    ASSERT_TRUE(WaitCount(client, "confirmGameStart", 2));
    // The player says yes this time, so the second cancel can only come from the bot told to
    // decline.
    client.Send("accept");
    ASSERT_TRUE(WaitCount(client, "confirmRoundCancel", 2));
    Admin("/admin/rooms/" + id + "/bot", {{"botId", otherBot}, {"command", "accept"}});
    Admin("/admin/rooms/" + id + "/bot", {{"botId", bossBot}, {"command", "start"}});
    ASSERT_TRUE(WaitCount(client, "confirmGameStart", 3));
    client.Send("accept");
    ASSERT_TRUE(client.WaitFor("gameStart"));

    Admin("/admin/rooms/" + id + "/bot", {{"botId", 4242}, {"command", "hold"}}, 409);
    // The bot manager opens a vote and kicks.
    Admin("/admin/rooms/" + id + "/bot", {{"botId", bossBot}, {"command", "vote"}});
    ASSERT_TRUE(client.WaitFor("confirmCancelGame"));
    client.Send("decline");
    Admin("/admin/rooms/" + id + "/bot", {{"botId", bossBot}, {"command", "kick"}, {"userId", 601}});
    ASSERT_TRUE(client.WaitFor("roomManagement"));
    // WaitFor without a start index also finds messages already received, so this call returns the
    // one waited for above.
    EXPECT_EQ(json::parse(client.WaitFor("roomManagement")->data)["kickedUsers"][0]["User"]["id"], 601);
    ASSERT_TRUE(Eventually([&] { return server.Games().RoomOf(601).empty(); }));
}

TEST_F(GameScriptedTest, SendsAndDropsWaitForTheirStepAndWatchersJoinARunningRound) {
    Knobs([](auto& k) {
        k.botDelayMs = 30;
        k.fast = false;
    });
    auto& client = Connect(611);
    WireBot bot(client, 611);
    client.Send("joinRoom", testsupport::JoinJson(true, false, true, "DOMINO101", 2, 0, "121212"));
    ASSERT_TRUE(client.WaitFor("userJoinedRoom"));
    std::string id = server.Games().RoomOf(611);
    // The lambda gets the engine itself, and Find is dereferenced at once, so the id must come
    // from a finished join. A zero from AddBot stops the test, as the second seat would stay
    // empty.
    ASSERT_TRUE(server.Games().Run([&](testserver::game::GameEngine& e) { return e.Rooms().Find(id)->AddBot() != 0; }));
    // The three orders are placed before the game starts, so none of the steps they count can be
    // missed.
    Admin("/admin/rooms/" + id + "/send", {{"userId", 611}, {"action", "chatMessage"}, {"data", "{}"}, {"atStep", 3}});
    // Neither raw piece is valid JSON alone; joined they read {"action":"pong","data":""}, so a
    // pong in the received list shows that the split message was put together again.
    Admin("/admin/rooms/" + id + "/send", {{"userId", 611}, {"raw", {"{\"action\":\"pong\",", "\"data\":\"\"}"}}, {"atStep", 3}});
    Admin("/admin/drop", {{"userId", 611}, {"atStep", 4}});
    client.Send("gameProgress");
    client.Send("confirmGameStart");
    // The closed connection ends the loop, not a result of the game; with no drop within 20
    // seconds the test fails.
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return !client.IsOpen(); }, 20s));
    auto received = client.Received();
    int finished = 0;
    bool chatAfterThird = false, pongAfterThird = false;
    for (const auto& e : received) {
        if (e.action == "finishStep") ++finished;
        // The count of finishStep so far dates the message: after three steps the flag is true,
        // after two or four it is false.
        if (e.action == "chatMessage") chatAfterThird = finished == 3;
        if (e.action == "pong") pongAfterThird = finished == 3;
    }
    EXPECT_TRUE(chatAfterThird);
    EXPECT_TRUE(pongAfterThird);
    EXPECT_EQ(finished, 4) << "dropped right after the fourth step";

    // A watcher joins the running round by its password and gets the round whole.
    auto& watcher = Connect(612);
    watcher.Send("joinRoom", testsupport::JoinJson(false, false, true, "101", 0, 0, "121212"));
    ASSERT_TRUE(watcher.WaitFor("userJoinedRoom"));
    watcher.Send("gameProgress");
    auto progress = watcher.WaitFor("gameProgress");
    ASSERT_TRUE(progress);
    json data = json::parse(progress->data);
    // Watchers come after the seats in the list, so the last entry is 612. The model below still
    // counts two seats, the dropped player's among them.
    json last = data["gameData"]["players"].back();
    EXPECT_EQ(last["User"]["id"], 612);
    EXPECT_TRUE(last["isSpectator"].get<bool>());
    testsupport::TableModel model;
    model.Apply("gameProgress", progress->data);
    // The streamed front() is evaluated only when the expectation fails, so it is not called on an
    // empty list.
    EXPECT_TRUE(model.failures.empty()) << model.failures.front();
    EXPECT_EQ(model.seats.size(), 2u);
}

TEST_F(GameScriptedTest, ReplayFaultsAreWhatTheClientsChecksCatch) {
    struct Case {
        const char* fault;
        bool caught;
    };
    for (const Case& c : {Case{"misfit", true}, Case{"duplicate", false}, Case{"giftNoSeat", false}}) {
        SCOPED_TRACE(c.fault);
        // The name's length keeps the ids apart: misfit gives 626, duplicate 629, giftNoSeat 630.
        // A new case with a name of 6, 9 or 10 letters would reuse an id.
        int id = 620 + static_cast<int>(std::string(c.fault).size());
        auto& client = Connect(id);
        WireBot bot(client, id);
        client.Send("joinRoom", testsupport::JoinJson(true, true, false, "DOMINO101", 2, 0));
        ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return bot.Model().moves >= 2; }, 20s));
        // The player stops; the round waits on its turn.
        bot.Settings().play = false;
        ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] {
            json state = RoomOf(id);
            // The object check comes first because the state is indexed by key right after it.
            return state.is_object() && state["phase"] == "playing" && state["game"]["round"]["activeUser"] == id;
        }, 20s));
        // Set only now, so that the gameProgress exchanges of the join and the first moves pass
        // without the fault.
        Knobs([&](auto& k) {
            k.progressFault = c.fault;
            k.progressFaults = 1;
        });
        // Marks the end of what has arrived, so the wait below skips older gameProgress messages
        // and takes the answer to this request.
        std::size_t from = client.Count();
        client.Send("gameProgress");
        auto progress = client.WaitFor("gameProgress", 5s, from);
        ASSERT_TRUE(progress);
        testsupport::TableModel model;
        model.Apply("gameProgress", progress->data);
        // Works both ways: misfit must leave a failure in the model, the other two must leave
        // none.
        EXPECT_EQ(!model.failures.empty(), c.caught);
        // The model accepts this fault, so the message itself is checked to prove that it was
        // applied.
        if (std::string(c.fault) == "giftNoSeat") {
            EXPECT_EQ(json::parse(progress->data)["gifts"].back()["receiverId"], 999999);
        }
        client.Send("leaveRoom");
        ASSERT_TRUE(Eventually([&] { return server.Games().RoomOf(id).empty(); }));
    }
}

TEST_F(GameScriptedTest, HeldRoundsWaitAndScriptedScoresEndTheGame) {
    Knobs([](auto& k) {
        k.botDelayMs = 0;
        k.holdNextRound = true;
    });
    auto& client = Connect(631);
    WireBot bot(client, 631);
    client.Send("joinRoom", testsupport::JoinJson(true, true, false, "TELEPHONE", 2, 0));
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return bot.Model().rounds == 1; }, 30s));
    std::string id = server.Games().RoomOf(631);
    // An absence cannot be waited for: 500 ms is well past the 200 ms round pause, so a room that
    // ignored the hold would have had time to move on.
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(Room(id)["phase"], "between-rounds");
    EXPECT_EQ(CountOf(client, "gameStart"), 1);
    // The scores set through the admin port count at the next round's end.
    Admin("/admin/rooms/" + id + "/state", {{"scores", {95, 0}}, {"targetScore", 100}});
    // The hold is lifted only after the scores are in, or the second round could end without them.
    Knobs([](auto& k) { k.holdNextRound = false; });
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return bot.Model().rounds == 2; }, 30s));
    EXPECT_GE(Room(id)["game"]["scores"][0].get<int>(), 95);
}

TEST_F(GameScriptedTest, AnActionCanBeDelayedAndAFullPublicRoomCanAskItsPlayersFirst) {
    Knobs([](auto& k) {
        k.actionDelayMs = {{"gameStart", 500}};
        k.publicConfirm = true;
        k.botFillSeconds = 0;
    });
    auto& client = Connect(641);
    WireBot bot(client, 641);
    client.Send("joinRoom", testsupport::JoinJson(false, true, true, "TELEPHONE", 2, 0));
    // The bots fill the room at once and it asks everyone seated (the bots say yes); the player's
    // game scene, asking for the whole state, gets the waiting room and the open question.
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return CountOf(client, "gameStart") == 1; }, 10s));
    auto received = client.Received();
    // Guards the fixed positions read below, which check the order of the messages and not just
    // their presence.
    ASSERT_GE(received.size(), 4u);
    EXPECT_EQ(received[1].action, "gamePrestart");
    EXPECT_EQ(received[2].action, "confirmGameStart");
    EXPECT_EQ(json::parse(received[2].data)["gameData"]["roomManager"], 0);
    EXPECT_EQ(bot.Sent("accept"), 1);
    // The gameStart waited its extra half second after the player's yes.
    std::uint64_t socket = 0;
    // The record names connections, not users, so user 641 is first turned into its socket's id.
    for (const auto& info : server.Clients())
        if (info.userId == 641) socket = info.id;
    // Stays negative when no accept is found, which the assertion after the loop catches.
    double acceptedAt = -1;
    for (const auto& e : server.Record())
        if (e.kind == "in" && e.action == "accept" && e.client == socket) acceptedAt = e.ms;
    ASSERT_GE(acceptedAt, 0);
    EXPECT_GE(SentAt(641, "gameStart") - acceptedAt, 500 - 1);
    EXPECT_TRUE(bot.Model().failures.empty()) << bot.Model().failures.front();
}

TEST(GameTcpTest, OnTcpTheJoinNamesThePlayer) {
    testserver::TestServer server;
    server.Start();
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket(io);
    boost::asio::ip::tcp::resolver resolver(io);
    boost::asio::connect(socket, resolver.resolve("127.0.0.1", std::to_string(server.TcpPort())));
    std::string join = testsupport::JoinJson(true, false, true, "TELEPHONE", 2, 0, "");
    json user = json::parse(join);
    user["user"]["id"] = 777;
    json envelope = {{"action", "joinRoom"}, {"data", user.dump()}};
    // The temporary string lives until the end of this statement, which is enough because write
    // blocks until all is sent.
    boost::asio::write(socket, boost::asio::buffer(envelope.dump()));
    boost::asio::streambuf buffer;
    boost::asio::read_until(socket, buffer, '\n');
    // read_until may take in bytes past the newline, and all of them land in the string, so it is
    // searched and not compared.
    std::string line((std::istreambuf_iterator<char>(&buffer)), {});
    EXPECT_NE(line.find("userJoinedRoom"), std::string::npos) << line;
    EXPECT_FALSE(server.Games().RoomOf(777).empty());
    socket.close();
    server.Stop();
}

}  // namespace

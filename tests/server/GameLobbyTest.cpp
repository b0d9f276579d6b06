// The test server's lobby over real TLS: joins of every path, refusals and knobs, the owners'
// room lists, removal, the account actions and each account's own balance, items and figures.
#include "tests/server/GameWireFixture.h"

#include <thread>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::JoinJson;

class GameLobbyTest : public testsupport::GameWireFixture {};

// The join asks for three seats with multiplayer off, so the joiner becomes manager and the server
// puts bots in the other two seats. The room then stays in its waiting phase until the client
// sends gameProgress, which is what starts the game.
TEST_F(GameLobbyTest, SinglePlayerGetsARoomWithBotsAndNothingBeforeItsGameProgress) {
    auto& client = Connect(11);
    client.Send("joinRoom", JoinJson(true, true, false, "TELEPHONE", 3, 0, "", 10));
    auto joined = client.WaitFor("userJoinedRoom");
    ASSERT_TRUE(joined);
    json room = RoomOf(11);
    ASSERT_TRUE(room.is_object());
    EXPECT_EQ(room["gameType"], "TELEPHONE");
    EXPECT_FALSE(room["isMultiplayer"].get<bool>());
    EXPECT_EQ(room["manager"], 11);
    ASSERT_EQ(room["members"].size(), 3u);
    EXPECT_TRUE(room["members"][1]["bot"].get<bool>());
    EXPECT_TRUE(room["members"][2]["bot"].get<bool>());
    EXPECT_EQ(room["phase"], "waiting");
    // Nothing of the room until the game scene asks.
    std::this_thread::sleep_for(200ms);
    // The single message is userJoinedRoom. The sleep before it gives a stray message time to
    // arrive, as a count taken at once could pass too early.
    EXPECT_EQ(client.Count(), 1u);
    client.Send("gameProgress");
    EXPECT_TRUE(client.WaitFor("gameStart"));
    EXPECT_TRUE(client.WaitFor("startStep"));
}

// The first two joins agree in type, seats and bet and must meet in one room. The third differs in
// the bet alone, 500 against 100, which is enough to send it to another room.
TEST_F(GameLobbyTest, PublicJoinsShareARoomOfTheSameKindOnly) {
    auto& a = Connect(21);
    auto& b = Connect(22);
    auto& c = Connect(23);
    a.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 3, 100));
    ASSERT_TRUE(a.WaitFor("userJoinedRoom"));
    b.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 3, 100));
    ASSERT_TRUE(b.WaitFor("userJoinedRoom"));
    c.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 3, 500));
    ASSERT_TRUE(c.WaitFor("userJoinedRoom"));
    EXPECT_EQ(server.Games().RoomOf(21), server.Games().RoomOf(22));
    EXPECT_NE(server.Games().RoomOf(21), server.Games().RoomOf(23));
    json room = RoomOf(21);
    // A public room has no manager, shown as 0, while a private room names its owner here.
    EXPECT_EQ(room["manager"], 0);
    EXPECT_TRUE(room["isPublic"].get<bool>());
    // Teams alternate in the order of joining, so the first player gets 0 and the second 1.
    EXPECT_EQ(room["members"][0]["team"], 0);
    EXPECT_EQ(room["members"][1]["team"], 1);
}

// Walks through the three private paths: creating with an empty password, which makes the server
// choose one, creating with a password of one's own, and joining by password. The short type "101"
// is accepted in the request but stored as "DOMINO101".
TEST_F(GameLobbyTest, PrivateRoomsAreOwnedNamedByTheServerAndJoinedByPassword) {
    auto& owner = Connect(31);
    auto& guest = Connect(32);
    auto& stranger = Connect(33);
    owner.Send("joinRoom", JoinJson(true, false, true, "101", 4, 50, "", 30));
    auto joined = owner.WaitFor("userJoinedRoom");
    ASSERT_TRUE(joined);
    auto made = json::parse(joined->data);
    std::string password = made["password"].get<std::string>();
    // The request carried an empty password, so these six characters were made by the server.
    EXPECT_EQ(password.size(), 6u);
    EXPECT_EQ(made["name"], "Room " + made["roomid"].get<std::string>());
    EXPECT_EQ(made["gameType"], "DOMINO101");
    json room = RoomOf(31);
    EXPECT_EQ(room["owner"], 31);
    EXPECT_EQ(room["manager"], 31);

    // A sent password is the room's.
    guest.Send("joinRoom", JoinJson(true, false, true, "TELEPHONE", 2, 0, "424242"));
    auto own = guest.WaitFor("userJoinedRoom");
    ASSERT_TRUE(own);
    EXPECT_EQ(json::parse(own->data)["password"], "424242");

    // The guest joins the first room by its password instead (leaving its own).
    guest.Send("joinRoom", JoinJson(false, false, true, "101", 0, 0, password));
    // The guest already holds a userJoinedRoom from creating its own room, so a plain WaitFor
    // could be met by that old message. Waiting for two of them proves that the second join was
    // answered.
    ASSERT_TRUE(guest.WaitUntil([&](const auto& e) {
        return std::count_if(e.begin(), e.end(), [](const auto& x) { return x.action == "userJoinedRoom"; }) == 2;
    }));
    EXPECT_EQ(server.Games().RoomOf(32), server.Games().RoomOf(31));

    stranger.Send("joinRoom", JoinJson(false, false, true, "101", 0, 0, "000000"));
    auto error = stranger.WaitFor("error");
    ASSERT_TRUE(error);
    // The data of an error is itself a JSON string, so the quotes belong to the expected text.
    EXPECT_EQ(error->data, "\"Room not found\"");
    EXPECT_TRUE(server.Games().RoomOf(33).empty());
}

// The account has 99 coins and the bet is 100, one coin short, on both the public and the creating
// path. Each case uses its own user id, so one refusal can't influence the other.
TEST_F(GameLobbyTest, ABetAboveTheAccountsCoinsIsRefused) {
    struct Case {
        const char* name;
        bool forceCreate;
        bool isPublic;
    };
    for (const Case& c : {Case{"public", false, true}, Case{"private create", true, false}}) {
        SCOPED_TRACE(c.name);
        int id = c.forceCreate ? 41 : 42;
        auto& client = Connect(id, 99);
        client.Send("joinRoom", JoinJson(c.forceCreate, c.isPublic, true, "DOMINO101", 2, 100));
        auto error = client.WaitFor("error");
        ASSERT_TRUE(error);
        EXPECT_EQ(error->data.find("login"), std::string::npos);
        EXPECT_TRUE(server.Games().RoomOf(id).empty());
        // A refusal must not be followed by a late success, so the test listens a little longer
        // for one.
        EXPECT_FALSE(client.WaitFor("userJoinedRoom", 100ms));
    }
    // A private room joined by password checks the room's bet.
    auto& owner = Connect(43, 5000);
    owner.Send("joinRoom", JoinJson(true, false, true, "101", 2, 1000, "777111"));
    ASSERT_TRUE(owner.WaitFor("userJoinedRoom"));
    auto& poor = Connect(44, 999);
    // This request carries a bet of 0, so checking the request alone would let it through. The
    // stored bet of 1000 has to be compared with the 999 coins.
    poor.Send("joinRoom", JoinJson(false, false, true, "101", 0, 0, "777111"));
    EXPECT_TRUE(poor.WaitFor("error"));
    EXPECT_TRUE(server.Games().RoomOf(44).empty());
}

// The two counters are used up one join at a time, ignoring first: join one gets no answer, join
// two gets the configured error and join three succeeds. The order of the sends therefore matters.
TEST_F(GameLobbyTest, KnobsLeaveJoinsUnansweredOrAnswerThemWithAnError) {
    auto& client = Connect(51);
    Knobs([](auto& k) {
        k.ignoreJoins = 1;
        k.refuseJoins = 1;
        k.joinError = "\"Server busy\"";
    });
    client.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 2, 0));
    EXPECT_FALSE(client.WaitFor("userJoinedRoom", 300ms));
    // The wait before this one already gave the server 300 ms, so a very short one is enough here.
    EXPECT_FALSE(client.WaitFor("error", 10ms));
    client.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 2, 0));
    auto error = client.WaitFor("error");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->data, "\"Server busy\"");
    client.Send("joinRoom", JoinJson(false, true, true, "DOMINO101", 2, 0));
    EXPECT_TRUE(client.WaitFor("userJoinedRoom"));
    // The join left unanswered is recorded as refused as well, which makes two together with the
    // one answered by an error.
    EXPECT_EQ(CountRecord("refused", "joinRoom"), 2);
}

TEST_F(GameLobbyTest, RoomListsShowOnlyTheAskersOwnRoomsAndRemovalTakesABareId) {
    auto& owner = Connect(61);
    auto& other = Connect(62);
    owner.Send("joinRoom", JoinJson(true, false, true, "TELEPHONE", 2, 0, ""));
    auto joined = owner.WaitFor("userJoinedRoom");
    ASSERT_TRUE(joined);
    std::string roomId = json::parse(joined->data)["roomid"];
    // The owner leaves before asking for the list, so the test also shows that a private room
    // outlives the departure of its last member.
    owner.Send("leaveRoom");

    owner.Send("roomsRequest", "61");
    auto list = owner.WaitFor("roomsRequest");
    ASSERT_TRUE(list);
    auto rooms = json::parse(list->data)["rooms"];
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0]["roomid"], roomId);
    EXPECT_EQ(rooms[0]["password"].get<std::string>().size(), 6u);

    // Another user's id, or another user asking, lists nothing.
    other.Send("roomsRequest", "61");
    auto foreign = other.WaitFor("roomsRequest");
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(json::parse(foreign->data)["rooms"].empty());
    owner.Send("roomsRequest", "62");
    std::size_t at = 0;
    // The search starts at index 2, past the join answer and the first list, so that the old list
    // can't match. The position found is stored in at for the next search.
    ASSERT_TRUE(owner.WaitFor("roomsRequest", 5s, 2, &at));
    EXPECT_TRUE(json::parse(owner.Received()[at].data)["rooms"].empty());

    // Only the owner removes it.
    other.Send("removeRoom", roomId);
    // The refusal must be on record before the owner's own removal goes out. The requests come
    // over two connections, and if the owner's were handled first, the room would be gone and the
    // refusal would say nothing about ownership.
    ASSERT_TRUE(server.WaitFor("refused", "removeRoom"));
    owner.Send("removeRoom", roomId);
    owner.Send("roomsRequest", "61");
    // Starting one past the previous list makes this wait for the answer to the latest request.
    ASSERT_TRUE(owner.WaitFor("roomsRequest", 5s, at + 1, &at));
    EXPECT_TRUE(json::parse(owner.Received()[at].data)["rooms"].empty());
}

TEST_F(GameLobbyTest, DeletingTheOwnAccountRevokesItsTokensAndOthersAreRefused) {
    // The token is issued by hand because the test later asks the server whether this very token
    // is still valid.
    std::string token = server.IssueToken(71);
    testsupport::WireClient client(server.TlsAddress(), token);
    ASSERT_TRUE(client.Open());
    client.Send("logoutUser", "71");
    client.Send("deleteUser", R"({"id":72,"userType":null,"coins":0,"userName":null,"email":null,"password":null,"score":0,"accessToken":null})");
    ASSERT_TRUE(server.WaitFor("refused", "deleteUser"));
    // The refused request named account 72, so the token of the asking account 71 must still be
    // valid at this point.
    EXPECT_TRUE(server.TokenUser(token));
    client.Send("deleteUser", R"({"id":71})");
    // The test polls the server's state here instead of waiting for an answer on the wire.
    ASSERT_TRUE(Eventually([&] { return !server.TokenUser(token); }));
    EXPECT_TRUE(server.Accounts().Deleted(71));
    EXPECT_EQ(CountRecord("in", "logoutUser"), 1);
    // Together with the line above this shows that logging out one's own account arrives once and
    // is accepted.
    EXPECT_EQ(CountRecord("refused", "logoutUser"), 0);
}

TEST_F(GameLobbyTest, BalancesPurchasesAndFiguresAreEachAccountsOwn) {
    auto& rich = Connect(81, 5000, "Rich");
    auto& poor = Connect(82, 10, "Poor");
    rich.Send("balanceRequest");
    poor.Send("balanceRequest");
    auto a = rich.WaitFor("balanceRequest");
    auto b = poor.WaitFor("balanceRequest");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(json::parse(a->data)["coins"], 5000);
    EXPECT_EQ(json::parse(b->data)["coins"], 10);

    // Buying: a catalogue price, once, when affordable; the coin pack credits 100.
    struct Case {
        testsupport::WireClient* who;
        const char* data;
        bool sold;
    };
    // The rows run in order and build on each other: the second fails because the first already
    // bought the item. Reordering them changes the outcomes and the balances checked below.
    std::vector<Case> cases{
        {&rich, R"({"purchaseId":"app.tableskin_2_01","price":500})", true},
        {&rich, R"({"purchaseId":"app.tableskin_2_01","price":500})", false},  // owned already
        {&rich, R"({"purchaseId":"app.tableskin_3_01","price":1})", false},    // not its price
        {&poor, R"({"purchaseId":"app.tileskin_2_01","price":500})", false},   // too poor
        {&poor, R"({"purchaseId":"app.coin_100_01","price":0})", true},
        {&poor, R"({"purchaseId":"app.nothing_01","price":0})", false},
    };
    for (const auto& c : cases) {
        // Both clients have received a balanceRequest before, so the search has to begin after
        // what is already there, or the old message would pass as the answer to this purchase.
        std::size_t before = c.who->Count();
        c.who->Send("purchase", c.data);
        ASSERT_TRUE(c.who->WaitFor(c.sold ? "balanceRequest" : "error", 5s, before)) << c.data;
    }
    // One sale of 500 leaves 5000 - 500 = 4500, and the coin pack raises 10 to 110. The refused
    // rows must not have moved either balance.
    EXPECT_EQ(server.Accounts().Coins(81), 4500);
    EXPECT_EQ(server.Accounts().Coins(82), 110);
    rich.Send("purchasesRequest");
    auto owned = rich.WaitFor("purchasesRequest");
    ASSERT_TRUE(owned);
    EXPECT_EQ(json::parse(owned->data), json::array({"app.tableskin_2_01"}));
    poor.Send("purchasesRequest");
    auto none = poor.WaitFor("purchasesRequest");
    ASSERT_TRUE(none);
    // The coin pack was bought by this account but is not an owned item, so the list stays empty.
    EXPECT_EQ(json::parse(none->data), json::array());

    // Figures: seeded, echoed by filter, top players with id, name and score only.
    testserver::GameFigures figures;
    figures.wins = 3;
    figures.losses = 2;
    figures.score = 240;
    figures.lastGames = {{9, 120, true}};
    server.Accounts().SetFigures(81, "Type_101_2p", figures);
    // The same record is reused with a lower score, so both accounts have 3 wins and the score
    // alone decides the ranking: 240 puts 81 first and 90 puts 82 second, hence the playerPosition
    // of 2 below.
    figures.score = 90;
    server.Accounts().SetFigures(82, "Type_101_2p", figures);
    poor.Send("statsRequest", R"({"userId":82,"statsFilter":"Type_101_2p"})");
    auto stats = poor.WaitFor("statsRequest");
    ASSERT_TRUE(stats);
    auto s = json::parse(stats->data);
    EXPECT_EQ(s["statsFilter"], "Type_101_2p");
    EXPECT_EQ(s["User"]["userName"], "Poor");
    EXPECT_EQ(s["wins"], 3);
    EXPECT_EQ(s["playerPosition"], 2);
    ASSERT_EQ(s["topPlayers"].size(), 2u);
    EXPECT_EQ(s["topPlayers"][0]["id"], 81);
    // The top player is a different account from the asker, so its private fields must be blank.
    EXPECT_TRUE(s["topPlayers"][0]["email"].is_null());
    EXPECT_TRUE(s["topPlayers"][0]["accessToken"].is_null());
    poor.Send("statsRequest", R"({"userId":81,"statsFilter":"Type_101_2p"})");
    // The first answer is already in the list, so the test waits for the second and then searches
    // from the back to read the newest one.
    ASSERT_TRUE(poor.WaitUntil([](const auto& e) {
        return std::count_if(e.begin(), e.end(), [](const auto& x) { return x.action == "statsRequest"; }) == 2;
    }));
    auto second = poor.Received();
    auto top = std::find_if(second.rbegin(), second.rend(), [](const auto& x) { return x.action == "statsRequest"; });
    // The asker may look up another player's figures, and the answer then describes that player:
    // 240 is the score of 81, not of 82 who asks.
    EXPECT_EQ(json::parse(top->data)["User"]["score"], 240);
    // A filter the server doesn't know is refused rather than answered with empty figures.
    poor.Send("statsRequest", R"({"userId":82,"statsFilter":"Type_7"})");
    EXPECT_TRUE(server.WaitFor("refused", "statsRequest"));
}

// A conversation belongs to the account that wrote it. Another account asking with the same id
// gets an empty list, not an error, as with the room lists.
TEST_F(GameLobbyTest, SupportConversationsAreKeptPerAccountAndAnswersNotify) {
    auto& client = Connect(91);
    auto& other = Connect(92);
    client.Send("supportMessage", R"({"messageId":"91","userId":"91","messageText":"hello","created":"2024-03-03 14:07:05"})");
    ASSERT_TRUE(server.WaitFor("in", "supportMessage"));
    client.Send("supportChatUpdate", "91");
    auto update = client.WaitFor("supportChatUpdate");
    ASSERT_TRUE(update);
    auto messages = json::parse(update->data)["messages"];
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]["messageText"], "hello");
    // The time sent by the client is kept as it came, while the support answer further down gets
    // its time on the server.
    EXPECT_EQ(messages[0]["created"], "2024-03-03 14:07:05");
    other.Send("supportChatUpdate", "91");
    auto foreign = other.WaitFor("supportChatUpdate");
    ASSERT_TRUE(foreign);
    EXPECT_TRUE(json::parse(foreign->data)["messages"].empty());

    // The answer is posted directly on the engine. The client must then receive a supportMessage
    // without asking, and fetches the full conversation with a new supportChatUpdate.
    server.Games().Run([](testserver::game::GameEngine& e) { e.PostSupportAnswer(91, "Hi, how can we help?"); });
    ASSERT_TRUE(client.WaitFor("supportMessage"));
    client.Send("supportChatUpdate", "91");
    // The earlier update with one message is still in the received list, so only a second one can
    // show the answer.
    ASSERT_TRUE(client.WaitUntil([](const auto& e) {
        return std::count_if(e.begin(), e.end(), [](const auto& x) { return x.action == "supportChatUpdate"; }) == 2;
    }));
    auto all = client.Received();
    auto last = std::find_if(all.rbegin(), all.rend(), [](const auto& x) { return x.action == "supportChatUpdate"; });
    auto answered = json::parse(last->data)["messages"];
    ASSERT_EQ(answered.size(), 2u);
    EXPECT_EQ(answered[1]["userId"], "support");
    // "yyyy-MM-dd HH:mm:ss", UTC.
    EXPECT_EQ(answered[1]["created"].get<std::string>().size(), 19u);
}

// Room actions react differently when there is no room: gameProgress answers leftRoom, rebuy
// answers with an empty tile list, and finishStep is just recorded as refused.
TEST_F(GameLobbyTest, WithoutARoomGameProgressAnswersLeftRoomAndRoomActionsAreRefused) {
    auto& client = Connect(101);
    client.Send("gameProgress");
    EXPECT_TRUE(client.WaitFor("leftRoom"));
    client.Send("finishStep", R"({"playerId":101})");
    client.Send("rebuy");
    auto rebuy = client.WaitFor("rebuy");
    ASSERT_TRUE(rebuy);
    EXPECT_EQ(json::parse(rebuy->data)["tiles"], json::array());
    // No wait is needed, because finishStep was sent before rebuy on the same connection and the
    // rebuy answer has already arrived.
    EXPECT_EQ(CountRecord("refused", "finishStep"), 1);
    client.Send("joinRoom", "{not json");
    EXPECT_TRUE(client.WaitFor("error"));
    // Sending once more after the broken join data shows that neither that text nor its error
    // ended the connection.
    client.Send("nonsense", "");
    EXPECT_TRUE(server.WaitFor("refused", "nonsense"));
}

TEST_F(GameLobbyTest, VoiceMessagesAreEchoedAndEnvelopesOfTwentySecondsOfVoiceAreTaken) {
    auto& a = Connect(111);
    auto& b = Connect(112);
    a.Send("joinRoom", JoinJson(true, false, true, "101", 2, 0, "555000"));
    ASSERT_TRUE(a.WaitFor("userJoinedRoom"));
    b.Send("joinRoom", JoinJson(false, false, true, "101", 0, 0, "555000"));
    ASSERT_TRUE(b.WaitFor("userJoinedRoom"));
    // Both clients must ask for the room first, as it sends them nothing before their
    // gameProgress, and the chat echo below would not reach b.
    a.Send("gameProgress");
    b.Send("gameProgress");
    ASSERT_TRUE(a.WaitFor("gamePrestart"));
    ASSERT_TRUE(b.WaitFor("gamePrestart"));
    // 7 s of voice (448,000 bytes) as the codec writes them: a JSON array of numbers.
    auto voiceOf = [](int bytes) {
        std::string voice = "[";
        for (int i = 0; i < bytes; ++i) voice += (i ? ",200" : "200");
        return voice + "]";
    };
    std::string chat = R"({"messageId":0,"userId":111,"userName":"x","messageText":null,"messageVoice":)" + voiceOf(448000) + "}";
    a.Send("chatMessage", chat);
    auto echoed = b.WaitFor("chatMessage", 20s);
    ASSERT_TRUE(echoed);
    EXPECT_GT(echoed->data.size(), 1700000u);
    EXPECT_EQ(json::parse(echoed->data)["userId"], 111);
    // 20 s (1,280,000 bytes, over 5 MB of text) still fits one envelope.
    std::string twenty = R"({"messageVoice":)" + voiceOf(1280000) + "}";
    ASSERT_GT(twenty.size(), 5000000u);
    a.Send("voiceCheck", twenty);
    // The action is not one the server handles, and that is enough here: a refusal recorded under
    // its name proves that the huge envelope was received and read. The connection must then still
    // be open.
    ASSERT_TRUE(server.WaitFor("refused", "voiceCheck", 20s));
    EXPECT_TRUE(a.IsOpen());
}

}  // namespace

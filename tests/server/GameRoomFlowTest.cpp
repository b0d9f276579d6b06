// A room's flows on the test server over real TLS: the waiting room and its manager, the game's
// start and confirmations, chat and gifts, leaves, the cancel vote, results and rematch.
#include "tests/server/GameWireFixture.h"
#include "tests/support/WireBot.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::WireBot;
using testsupport::WireClient;

// Runs each test with short pauses and answer times, so that whole games fit into seconds. The
// values are set in the constructor, before a test body runs, and a test that needs others calls
// Knobs again and changes just those fields.
class RoomFlowTest : public testsupport::GameWireFixture {
protected:
    RoomFlowTest() {
        Knobs([](auto& k) {
            k.botDelayMs = 20;
            k.passDelayMs = 0;
            k.confirmSeconds = 2;
            k.roundOverPauseMs = 200;
            k.gameOverPauseMs = 200;
            k.noTablePauseMs = 50;
            k.rematchSeconds = 2;
            k.seed = 77;
        });
    }
};

// Finds a player's record by user id. An unknown id gives a null value, and a field read from that
// is null too, so a comparison with a number fails instead of throwing. The data must contain
// "players", because a const lookup needs the key to exist.
json Player(const json& data, int userId) {
    for (const auto& p : data["players"])
        if (p["User"]["id"] == userId) return p;
    return nullptr;
}

TEST_F(RoomFlowTest, TheManagersWaitingRoomIsStoredAndSentToAllOthersAreIgnored) {
    auto& owner = Connect(201);
    auto& a = Connect(202);
    auto& b = Connect(203);
    std::string id = PrivateRoom(owner, {&a, &b}, "101", 4, 10);
    // The second update is the one that shows both guests, so the test waits for it before taking
    // it as the base of its edit.
    ASSERT_TRUE(WaitCount(owner, "gamePrestartUpdate", 2));
    json seen = Last(owner, "gamePrestartUpdate");
    EXPECT_EQ(seen["roomManager"], 201);
    // Seats alternate between the teams in joining order: 201 gets team 0, 202 team 1 and 203 team
    // 0 again.
    EXPECT_EQ(Player(seen, 202)["team"], 1);
    EXPECT_EQ(Player(seen, 203)["team"], 0);
    EXPECT_FALSE(seen["room"]["password"].is_null());
    for (const auto& p : seen["players"]) EXPECT_TRUE(p["User"]["email"].is_null() && p["User"]["accessToken"].is_null());

    // The manager's edit, as the waiting room sends it: type without "DOMINO", a new seating.
    json edit = seen;
    edit["room"]["bet"] = 20;
    edit["room"]["actionTime"] = 45;
    edit["room"]["gameType"] = "101";
    edit["room"]["name"] = "Friday";
    edit["specialRules"]["highlighting"] = true;
    edit["specialRules"]["seka"] = true;  // kept and echoed; play is the same with it
    for (auto& p : edit["players"]) {
        // The comma joins two assignments into one statement, so both depend on the condition.
        // Player 202 becomes a spectator without a team, and 203 takes over its place in team 1.
        if (p["User"]["id"] == 202) p["team"] = -1, p["isSpectator"] = true;
        if (p["User"]["id"] == 203) p["team"] = 1;
    }
    owner.Send("gamePrestartUpdate", edit.dump());
    // Earlier updates with a bet of 10 are still in the list, so the edit is recognised by its bet
    // of 20. The action is tested first, because the data of other actions may not have a room to
    // look into.
    auto edited = [](const auto& e) {
        return std::any_of(e.begin(), e.end(), [](const auto& x) {
            return x.action == "gamePrestartUpdate" && json::parse(x.data)["room"]["bet"] == 20;
        });
    };
    ASSERT_TRUE(a.WaitUntil(edited));
    ASSERT_TRUE(owner.WaitUntil(edited));
    json stored = Room(id);
    EXPECT_EQ(stored["bet"], 20);
    EXPECT_EQ(stored["actionTime"], 45);
    EXPECT_EQ(stored["gameType"], "DOMINO101");
    EXPECT_EQ(stored["name"], "Friday");
    EXPECT_TRUE(stored["specialRules"]["highlighting"].get<bool>());
    EXPECT_TRUE(stored["specialRules"]["seka"].get<bool>());
    // A rule the edit did not touch keeps its value, so the stored rules are not simply all
    // switched on.
    EXPECT_FALSE(stored["specialRules"]["whitewash"].get<bool>());
    json echoed = Last(a, "gamePrestartUpdate");
    EXPECT_TRUE(echoed["specialRules"]["seka"].get<bool>());
    EXPECT_TRUE(Player(echoed, 202)["isSpectator"].get<bool>());
    EXPECT_EQ(Player(echoed, 203)["team"], 1);

    // Out of range: an error to the manager, the room unchanged; from another member: ignored.
    struct Case {
        const char* key;
        int value;
    };
    // Each row spoils one field of an edit that was accepted before, so the refusal can have no
    // other cause. The action time is tried both too low and too high.
    for (const Case& c : {Case{"actionTime", 4}, Case{"actionTime", 91}, Case{"bet", -1}, Case{"usersAmount", 5}}) {
        SCOPED_TRACE(c.key);
        json bad = edit;
        bad["room"][c.key] = c.value;
        // Taken before the send, so that the error from the previous row can't be mistaken for
        // this one.
        std::size_t from = owner.Count();
        owner.Send("gamePrestartUpdate", bad.dump());
        auto error = owner.WaitFor("error", 5s, from);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->data.find("login"), std::string::npos);
        // The values of the accepted edit must survive, which shows that a bad edit is dropped as
        // a whole.
        EXPECT_EQ(Room(id)["actionTime"], 45);
        EXPECT_EQ(Room(id)["bet"], 20);
        owner.Send("gameProgress");  // the manager's scene reloads after an error
        ASSERT_TRUE(owner.WaitFor("gamePrestart", 5s, from));
    }
    // The rejected edits above may be on record too, so the test looks for one more refusal than
    // now instead of a fixed number.
    int refusedBefore = CountRecord("refused", "gamePrestartUpdate");
    json theirs = edit;
    theirs["room"]["bet"] = 999;
    a.Send("gamePrestartUpdate", theirs.dump());
    ASSERT_TRUE(Eventually([&] { return CountRecord("refused", "gamePrestartUpdate") == refusedBefore + 1; }));
    EXPECT_EQ(Room(id)["bet"], 20);

    // A new code for the room, told to everyone.
    std::string password = Room(id)["password"];
    owner.Send("regenRoom", R"({"roomid":null,"name":null,"gameType":null,"isPublic":false,"usersAmount":0,"bet":0,"actionTime":0,"password":"generate new password","status":null,"isMultiplayer":false})");
    // The text sent as the password is a request and not the new value: the stored one changes to
    // a code of six characters.
    ASSERT_TRUE(Eventually([&] { return Room(id)["password"] != password; }));
    std::string fresh = Room(id)["password"];
    EXPECT_EQ(fresh.size(), 6u);
    // The newest message has to carry the new code, as older updates still hold the previous one.
    ASSERT_TRUE(b.WaitUntil([&](const auto& e) {
        return !e.empty() && e.back().action == "gamePrestartUpdate" &&
               json::parse(e.back().data)["room"]["password"] == fresh;
    }));
}

TEST_F(RoomFlowTest, RoomManagementKicksAndHandsOverAndIsAnsweredToEveryMember) {
    auto& owner = Connect(211);
    auto& a = Connect(212);
    auto& b = Connect(213);
    std::string id = PrivateRoom(owner, {&a, &b}, "101", 4, 0);
    // As the client writes it: the kicked player in both lists shares one record ("$id"/"$ref");
    // roomManager 0 means no change.
    std::string kick = R"({"kickedUsers":[{"User":{"id":213,"userType":null,"coins":0,"userName":"b","email":null,"password":null,"score":0,"accessToken":null},"team":0,"score":0,"memoryScore":0,"totalScore":0,"additionalTime":0.0,"isSpectator":false,"Hand":null,"$id":"1"}],"roomManager":0,"users":[{"$ref":"1"},{"User":{"id":212,"userType":null,"coins":0,"userName":"a","email":null,"password":null,"score":0,"accessToken":null},"team":1,"score":0,"memoryScore":0,"totalScore":0,"additionalTime":0.0,"isSpectator":false,"Hand":null}]})";
    owner.Send("roomManagement", kick);
    for (WireClient* c : {&owner, &a, &b}) ASSERT_TRUE(c->WaitFor("roomManagement"));
    json answer = Last(a, "roomManagement");
    // The request said 0, and the answer fills in the manager who stays, so clients never have to
    // interpret the 0.
    EXPECT_EQ(answer["roomManager"], 211);
    ASSERT_EQ(answer["kickedUsers"].size(), 1u);
    EXPECT_EQ(answer["kickedUsers"][0]["User"]["id"], 213);
    ASSERT_TRUE(Eventually([&] { return Room(id)["members"].size() == 2; }));
    EXPECT_TRUE(server.Games().RoomOf(213).empty());
    EXPECT_EQ(Room(id)["manager"], 211);

    // A hand-over; the new manager's edits count, the old one's no longer.
    owner.Send("roomManagement", R"({"kickedUsers":[],"roomManager":212,"users":[]})");
    // The next requests come from the new manager's connection. Without waiting for the hand-over
    // they could be handled while 211 is still in charge and be refused.
    ASSERT_TRUE(Eventually([&] { return Room(id)["manager"] == 212; }));
    // Chosen and kicked at once: kicked, and the manager stays.
    auto& c = Connect(214);
    c.Send("joinRoom", testsupport::JoinJson(false, false, true, "101", 0, 0, Room(id)["password"]));
    ASSERT_TRUE(c.WaitFor("userJoinedRoom"));
    // The kicked player is also named as manager. The kick wins and 212 keeps the role, since
    // otherwise the room would be led by someone who is not in it.
    a.Send("roomManagement", R"({"kickedUsers":[{"User":{"id":214}}],"roomManager":214,"users":null})");
    ASSERT_TRUE(Eventually([&] { return server.Games().RoomOf(214).empty(); }));
    EXPECT_EQ(Room(id)["manager"], 212);
    // The former manager tries to kick the current one and is refused, which shows that the role
    // really moved.
    owner.Send("roomManagement", R"({"kickedUsers":[{"User":{"id":212}}],"roomManager":0})");
    ASSERT_TRUE(server.WaitFor("refused", "roomManagement"));
}

// Takes one room through silence, a decline and an acceptance in turn. Each failed start must
// return the room to waiting with the bets untouched, because the next attempt begins from there.
// The manager's own request counts as its consent, so just the guest has to accept.
TEST_F(RoomFlowTest, TheGameStartsWhenEveryoneAcceptsAndNotOnADeclineSilenceOrIncompleteSeats) {
    auto& owner = Connect(221);
    auto& a = Connect(222);
    std::string id = PrivateRoom(owner, {&a}, "TELEPHONE", 2, 100);

    // Silence: the start is cancelled when the time is up.
    owner.Send("confirmGameStart");
    auto ask = a.WaitFor("confirmGameStart");
    ASSERT_TRUE(ask);
    json confirm = json::parse(ask->data);
    EXPECT_GT(confirm["remainTime"].get<double>(), 1.0);
    EXPECT_EQ(confirm["gameData"]["players"].size(), 2u);
    EXPECT_EQ(Player(confirm["gameData"], 221)["team"], 0);
    EXPECT_EQ(Player(confirm["gameData"], 222)["team"], 1);
    ASSERT_TRUE(owner.WaitFor("confirmRoundCancel"));
    // Measured from the question to the cancellation. The answer time is 2000 ms, and half a
    // second is allowed for delays, so anything under 1500 ms is too early.
    EXPECT_GE(SentAt(221, "confirmRoundCancel") - SentAt(222, "confirmGameStart"), 2000 - 500) << "cancelled before its time";
    EXPECT_EQ(Room(id)["phase"], "waiting");

    // A decline cancels at once (long before the answer time, a minute now).
    Knobs([](auto& k) { k.confirmSeconds = 60; });
    owner.Send("confirmGameStart");
    ASSERT_TRUE(WaitCount(a, "confirmGameStart", 2));
    a.Send("decline");
    ASSERT_TRUE(WaitCount(owner, "confirmRoundCancel", 2));
    EXPECT_EQ(Room(id)["phase"], "waiting");
    // The bet of 100 is not taken for a start that was cancelled.
    EXPECT_EQ(server.Accounts().Coins(221), 1000);

    // The cancelled start is confirmed again with the whole seating.
    json seating = Last(owner, "gamePrestart");
    // Here gamePrestart carries the full seating and asks for the confirmation again. Sent with
    // empty data after a game, the same action leads back to the waiting room instead.
    owner.Send("gamePrestart", seating.dump());
    ASSERT_TRUE(WaitCount(a, "confirmGameStart", 3));
    a.Send("accept");
    ASSERT_TRUE(owner.WaitFor("gameStart"));
    ASSERT_TRUE(a.WaitFor("startStep"));
    json state = Room(id);
    EXPECT_EQ(state["phase"], "playing");
    // Two players pay 100 each, so the bank holds 200 and each balance falls from 1000 to 900.
    EXPECT_EQ(state["game"]["bank"], 200);
    EXPECT_EQ(server.Accounts().Coins(221), 900);
    EXPECT_EQ(Last(a, "balanceRequest")["coins"], 900);

    // Too few seats: refused with confirmRoundCancel.
    auto& lone = Connect(223);
    // Three seats and one member, so there is nobody to ask and the start is refused at once.
    PrivateRoom(lone, {}, "101", 3, 0, "135790");
    lone.Send("confirmGameStart");
    EXPECT_TRUE(lone.WaitFor("confirmRoundCancel"));
}

TEST_F(RoomFlowTest, ChatAndGiftsAreEchoedToAllAndAGiftToNoSeatIsRefused) {
    auto& owner = Connect(231);
    auto& a = Connect(232);
    PrivateRoom(owner, {&a}, "101", 2, 0);
    // The sender's id and name in the message are false on purpose. The server must put in those
    // of the connection, while the text, with its lone brace, has to pass through unchanged.
    owner.Send("chatMessage", R"({"messageId":0,"userId":999,"userName":"spoof","messageText":"hi {","messageVoice":null})");
    auto chat = a.WaitFor("chatMessage");
    ASSERT_TRUE(chat);
    json message = json::parse(chat->data);
    EXPECT_EQ(message["userId"], 231);
    EXPECT_EQ(message["userName"], "Player231");
    EXPECT_EQ(message["messageText"], "hi {");
    ASSERT_TRUE(owner.WaitFor("chatMessage"));

    // A sender id of 0 is replaced by the real one, and the price is taken from the sender: 1000 -
    // 50 = 950.
    a.Send("sendGift", R"({"giftId":"rose","senderId":0,"receiverId":231,"price":50})");
    auto gift = owner.WaitFor("sendGift");
    ASSERT_TRUE(gift);
    EXPECT_EQ(json::parse(gift->data)["senderId"], 232);
    EXPECT_EQ(server.Accounts().Coins(232), 950);
    EXPECT_TRUE(a.WaitFor("balanceRequest"));
    a.Send("sendGift", R"({"giftId":"rose","senderId":232,"receiverId":4242,"price":50})");
    ASSERT_TRUE(server.WaitFor("refused", "sendGift"));
    // This time the receiver has a seat, but the price of 5000 exceeds the 950 coins left, so it
    // is a second and different reason to refuse.
    a.Send("sendGift", R"({"giftId":"rose","senderId":232,"receiverId":231,"price":5000})");
    ASSERT_TRUE(Eventually([&] { return CountRecord("refused", "sendGift") == 2; }));
    // Neither refused gift was echoed or charged: the owner has still seen one gift and the
    // balance is unchanged.
    EXPECT_EQ(CountOf(owner, "sendGift"), 1);
    EXPECT_EQ(server.Accounts().Coins(232), 950);

    // During a round a gift is also part of the round's whole state.
    owner.Send("confirmGameStart");
    ASSERT_TRUE(a.WaitFor("confirmGameStart"));
    a.Send("accept");
    ASSERT_TRUE(owner.WaitFor("startStep"));
    owner.Send("sendGift", R"({"giftId":"cake","senderId":0,"receiverId":232,"price":0})");
    // The first gift was echoed to its sender as well, so the cake is the second one that 232
    // receives.
    ASSERT_TRUE(WaitCount(a, "sendGift", 2));
    std::size_t from = a.Count();
    a.Send("gameProgress");
    auto progress = a.WaitFor("gameProgress", 10s, from);
    ASSERT_TRUE(progress);
    json gifts = json::parse(progress->data)["gifts"];
    // The rose was sent before the round began and is not part of its state, which leaves the cake
    // alone.
    ASSERT_EQ(gifts.size(), 1u);
    EXPECT_EQ(gifts[0]["giftId"], "cake");
    EXPECT_EQ(gifts[0]["senderId"], 231);
    EXPECT_EQ(gifts[0]["receiverId"], 232);
}

TEST_F(RoomFlowTest, LeavesTerminationAndRemovalOfARoom) {
    auto& owner = Connect(241);
    auto& a = Connect(242);
    auto& b = Connect(243);
    std::string id = PrivateRoom(owner, {&a, &b}, "101", 3, 0);
    // removeRoom "": that player leaves, answered removeRoom.
    b.Send("removeRoom", "");
    ASSERT_TRUE(b.WaitFor("removeRoom"));
    ASSERT_TRUE(Eventually([&] { return server.Games().RoomOf(243).empty(); }));
    // Only the manager closes the room, for everyone.
    a.Send("terminateRoom");
    // The refusal must be recorded before the owner closes the room, or the guest's attempt could
    // find no room at all and prove nothing about the manager's right.
    ASSERT_TRUE(server.WaitFor("refused", "terminateRoom"));
    owner.Send("terminateRoom");
    ASSERT_TRUE(a.WaitFor("terminateRoom"));
    ASSERT_TRUE(owner.WaitFor("terminateRoom"));
    // Terminating removes the room itself, so it has no state and is missing from the owner's
    // list. A private room that people merely leave stays listed.
    EXPECT_FALSE(server.Games().RoomState(id));
    owner.Send("roomsRequest", "241");
    auto list = owner.WaitFor("roomsRequest");
    ASSERT_TRUE(list);
    EXPECT_TRUE(json::parse(list->data)["rooms"].empty());
}

TEST_F(RoomFlowTest, TheManagerRolePassesToTheNextPersonAndARoomWithNobodyLeftEnds) {
    auto& owner = Connect(245);
    auto& a = Connect(246);
    auto& b = Connect(247);
    std::string id = PrivateRoom(owner, {&a, &b}, "TELEPHONE", 3, 0);
    // Guests have already received updates while the room filled, so later waits count on from
    // this number.
    int updates = CountOf(b, "gamePrestartUpdate");
    owner.Send("leaveRoom");
    ASSERT_TRUE(WaitCount(b, "gamePrestartUpdate", updates + 1));
    // The role goes to the member who joined next after the owner, 246, and not to the latest,
    // 247.
    EXPECT_EQ(Last(b, "gamePrestartUpdate")["roomManager"], 246);
    EXPECT_EQ(Room(id)["manager"], 246);
    EXPECT_EQ(Room(id)["members"].size(), 2u);
    // The new manager's word counts now.
    a.Send("regenRoom", "{}");
    ASSERT_TRUE(WaitCount(b, "gamePrestartUpdate", updates + 2));
    EXPECT_EQ(CountRecord("refused", "regenRoom"), 0);

    // Everyone gone: the room's session ends; a private room stays, empty, in its owner's list.
    a.Send("leaveRoom");
    b.Send("removeRoom", "");
    ASSERT_TRUE(b.WaitFor("removeRoom"));
    ASSERT_TRUE(Eventually([&] { return Room(id)["members"].empty(); }));
    // Once the room is empty, the role returns to the owner, although 246 held it last and the
    // owner left first.
    EXPECT_EQ(Room(id)["manager"], 245);
    EXPECT_EQ(Room(id)["phase"], "waiting");
    owner.Send("roomsRequest", "245");
    auto list = owner.WaitFor("roomsRequest");
    ASSERT_TRUE(list);
    ASSERT_EQ(json::parse(list->data)["rooms"].size(), 1u);
    EXPECT_EQ(json::parse(list->data)["rooms"][0]["roomid"], id);
}

TEST_F(RoomFlowTest, ALeaversSeatIsPlayedByTheServerToTheGamesEnd) {
    Knobs([](auto& k) {
        k.botDelayMs = 0;
        k.targetScore = 20;
    });
    auto& owner = Connect(251);
    auto& a = Connect(252);
    std::string id = PrivateRoom(owner, {&a}, "DOMINO101", 2, 50);
    // The bot plays for the guest alone. It also has to accept the start, since the test sends no
    // accept by hand. After the owner leaves, the server moves for the other seat.
    WireBot bot(a, 252);
    owner.Send("confirmGameStart");
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return Room(id)["phase"] == "playing"; }, 10s));
    owner.Send("leaveRoom");
    ASSERT_TRUE(Eventually([&] { return server.Games().RoomOf(251).empty(); }));
    json state = Room(id);
    // The departed player no longer belongs to a room but keeps the seat, marked as left and
    // played by the server, so the game can go on with two hands.
    EXPECT_TRUE(state["members"][0]["left"].get<bool>());
    EXPECT_TRUE(state["members"][0]["botPlays"].get<bool>());
    ASSERT_TRUE(WireBot::PlayUntil({&bot}, [&] { return bot.Model().games == 1; }, 60s));
    // The message is evaluated only if the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(bot.Model().failures.empty()) << bot.Model().failures.front();
    // No refusal of any kind may be on record, so the bot's moves were all accepted. The loop
    // below names the culprits if there are some.
    EXPECT_EQ(CountRecord("refused"), 0);
    for (const auto& e : server.Record())
        if (e.kind == "refused") ADD_FAILURE() << e.action << " " << e.userId << " " << e.note;
    // The departed player's stake stayed in the bank.
    EXPECT_EQ(server.Accounts().Coins(251), 950);
}

// Runs three votes in one game: one with a "no", one that times out half answered and one that is
// unanimous. The first two must resume play with a new startStep, and only the last ends the game.
TEST_F(RoomFlowTest, ACancelVotePausesTheTurnAndAllOtherYesesCancelWithARefund) {
    Knobs([](auto& k) { k.cancelVoteSeconds = 2; });
    auto& owner = Connect(261);
    auto& a = Connect(262);
    auto& b = Connect(263);
    std::string id = PrivateRoom(owner, {&a, &b}, "101", 3, 100);
    owner.Send("confirmGameStart");
    ASSERT_TRUE(a.WaitFor("confirmGameStart"));
    a.Send("accept");
    b.Send("accept");
    ASSERT_TRUE(owner.WaitFor("startStep"));
    EXPECT_EQ(server.Accounts().Coins(262), 900);

    // A "no": play goes on with a fresh turn.
    a.Send("confirmCancelGame");  // only the manager opens a vote
    ASSERT_TRUE(server.WaitFor("refused", "confirmCancelGame"));
    // Each resumed turn sends one more startStep, so the waits below count from here.
    int steps = CountOf(owner, "startStep");
    owner.Send("confirmCancelGame");
    ASSERT_TRUE(a.WaitFor("confirmCancelGame"));
    ASSERT_TRUE(b.WaitFor("confirmCancelGame"));
    // The manager who opens the vote is not asked, as opening it already counts as a yes.
    EXPECT_EQ(CountOf(owner, "confirmCancelGame"), 0);
    EXPECT_EQ(Room(id)["pending"]["kind"], "cancelVote");
    a.Send("accept");
    b.Send("decline");
    ASSERT_TRUE(WaitCount(owner, "startStep", steps + 1));
    EXPECT_TRUE(Room(id)["pending"].is_null());
    // The countdown's own held answer after an answer is tolerated.
    a.Send("confirmCancelGame", R"({"userId":262,"cancelGame":true,"approved":false,"holded":true})");

    // Unanswered (a vote opened through the admin port, its time run out): a fresh turn.
    Knobs([](auto& k) { k.cancelVoteSeconds = 60; });
    steps = CountOf(owner, "startStep");
    Admin("/admin/rooms/" + id + "/vote", {{"userId", 261}});
    ASSERT_TRUE(WaitCount(a, "confirmCancelGame", 2));
    a.Send("accept");
    // The yes has to be stored before the timeout is forced. The vote then ends with one yes and
    // one silence, and the silence must not count as agreement.
    ASSERT_TRUE(Eventually([&] { return Room(id)["members"][1]["answered"].get<bool>(); }));
    Admin("/admin/rooms/" + id + "/timeout", json::object());
    ASSERT_TRUE(WaitCount(owner, "startStep", steps + 1));
    EXPECT_TRUE(Room(id)["pending"].is_null());
    EXPECT_EQ(CountOf(owner, "cancelGame"), 0);

    // Everyone else says yes: cancelled, bets back.
    owner.Send("confirmCancelGame");
    ASSERT_TRUE(WaitCount(a, "confirmCancelGame", 3));
    ASSERT_TRUE(WaitCount(b, "confirmCancelGame", 3));
    a.Send("accept");
    b.Send("accept");
    for (WireClient* c : {&owner, &a, &b}) ASSERT_TRUE(c->WaitFor("cancelGame"));
    // Each player paid 100 at the start and gets it back: 900 + 100 = 1000.
    EXPECT_EQ(server.Accounts().Coins(261), 1000);
    EXPECT_EQ(server.Accounts().Coins(262), 1000);
    EXPECT_TRUE(server.Games().RoomOf(262).empty());
    EXPECT_EQ(CountRecord("refused", "confirmCancelGame"), 1);
}

TEST_F(RoomFlowTest, AfterAGameThePrivateManagerChoosesANewGameOrTheWaitingRoom) {
    Knobs([](auto& k) {
        k.botDelayMs = 0;
        k.targetScore = 1;
    });
    auto& owner = Connect(271);
    auto& a = Connect(272);
    std::string id = PrivateRoom(owner, {&a}, "DOMINO101", 2, 0);
    WireBot manager(owner, 271);
    WireBot guest(a, 272);
    owner.Send("confirmGameStart");
    // Each client receives its gameOver separately, so both bots must have seen the end before the
    // messages are compared.
    ASSERT_TRUE(WireBot::PlayUntil({&manager, &guest}, [&] { return manager.Model().games == 1 && guest.Model().games == 1; }));
    json over = Last(a, "gameOver");
    EXPECT_EQ(over["remainTime"], 2);
    ASSERT_EQ(over["winners"].size(), 1u);
    // gameOver's players leave out the last round's points; its `score` holds them.
    int winner = over["winners"][0]["User"]["id"];
    EXPECT_EQ(Player(over["gameData"], winner)["score"].get<int>() + over["score"].get<int>(),
              Room(id)["game"]["scores"][winner == 271 ? 0 : 1].get<int>());
    EXPECT_EQ(Room(id)["phase"], "game-over");
    // A non-manager's gameProgress answers gameOver again.
    std::size_t from = a.Count();
    a.Send("gameProgress");
    ASSERT_TRUE(a.WaitFor("gameOver", 5s, from));

    // newGame: to the confirmation with the same seating. The chooser's scene reloads, so nothing
    // of the room reaches it until it asks again.
    std::size_t ownerAt = owner.Count();
    owner.Send("newGame");
    ASSERT_TRUE(a.WaitFor("confirmGameStart", 5s, from));
    // Checked after the guest has been asked, when the new confirmation is already running, to
    // show that the chooser was left out of it.
    EXPECT_EQ(owner.Count(), ownerAt);
    owner.Send("gameProgress");
    ASSERT_TRUE(owner.WaitFor("gamePrestart", 5s, ownerAt));
    // Declining brings the room back to waiting, the phase from which the second game below is
    // started.
    a.Send("decline");
    ASSERT_TRUE(owner.WaitFor("confirmRoundCancel"));
    EXPECT_EQ(Room(id)["phase"], "waiting");

    // Another game; at its end the manager's gamePrestart "" takes everyone to the waiting room.
    WireBot manager2(owner, 271);
    WireBot guest2(a, 272);
    owner.Send("confirmGameStart");
    ASSERT_TRUE(WireBot::PlayUntil({&manager2, &guest2}, [&] { return manager2.Model().games == 1 && guest2.Model().games == 1; }));
    ownerAt = owner.Count();
    from = a.Count();
    // With empty data this is a choice and not a seating: the guest is moved to the waiting room
    // and nobody is asked to confirm.
    owner.Send("gamePrestart", "");
    auto back = a.WaitFor("gamePrestart", 5s, from);
    ASSERT_TRUE(back);
    EXPECT_EQ(json::parse(back->data)["roomManager"], 271);
    EXPECT_EQ(Room(id)["phase"], "waiting");
    EXPECT_EQ(owner.Count(), ownerAt);
    owner.Send("gameProgress");
    ASSERT_TRUE(owner.WaitFor("gamePrestart", 5s, ownerAt));
    for (WireBot* bot : {&manager, &guest, &manager2, &guest2})
        EXPECT_TRUE(bot->Model().failures.empty()) << bot->Model().failures.front();
}

// One person joins a public room for two, and the server fills the other seat without delay. The
// bot is told to accept a rematch, so a second game must follow without the client joining again.
TEST_F(RoomFlowTest, APublicRematchStartsTheNextGameForThoseWhoAccepted) {
    Knobs([](auto& k) {
        k.botDelayMs = 0;
        k.targetScore = 1;
        k.botFillSeconds = 0;
    });
    auto& client = Connect(281);
    WireBot bot(client, 281);
    bot.Settings().rematch = true;
    client.Send("joinRoom", testsupport::JoinJson(false, true, true, "TELEPHONE", 2, 10));
    bool played = WireBot::PlayUntil({&bot}, [&] { return bot.Model().games == 2; }, 20s);
    // The trace is printed before the assertion, because a failed ASSERT leaves the test at once.
    if (!played) {
        for (const auto& e : client.Received()) std::cerr << e.action << " ";
        for (const auto& f : bot.Model().failures) std::cerr << "\nfailure: " << f;
        std::cerr << "\n" << server.Games().RoomsState() << "\n";
    }
    ASSERT_TRUE(played);
    EXPECT_TRUE(bot.Model().failures.empty()) << bot.Model().failures.front();
    EXPECT_EQ(CountRecord("refused"), 0);
    // After the rematch choice the game scene asked again and got the waiting room.
    auto received = client.Received();
    auto over = std::find_if(received.begin(), received.end(), [](const auto& e) { return e.action == "gameOver"; });
    ASSERT_NE(over, received.end());
    // Balance and chat messages can arrive at any moment and say nothing about the scene, so they
    // are skipped in looking for what follows the first gameOver.
    auto next = std::find_if(over + 1, received.end(), [](const auto& e) {
        return e.action != "balanceRequest" && e.action != "chatMessage";
    });
    ASSERT_NE(next, received.end());
    EXPECT_EQ(next->action, "gamePrestart");

    // Scores start again each game; totalScore runs on over the room's games.
    std::vector<json> overs;
    for (const auto& e : received)
        if (e.action == "gameOver") overs.push_back(json::parse(e.data));
    ASSERT_EQ(overs.size(), 2u);
    // Works out a player's score at the end of a game. The record leaves out the last round, whose
    // points go to the winner: with 30 on record and 12 in the message, the result is 42 after a
    // win and 30 after a loss.
    auto finalScore = [](const json& over) {
        bool won = std::any_of(over["winners"].begin(), over["winners"].end(), [](const json& w) { return w["User"]["id"] == 281; });
        return Player(over["gameData"], 281)["score"].get<int>() + (won ? over["score"].get<int>() : 0);
    };
    EXPECT_EQ(Player(overs[0]["gameData"], 281)["totalScore"], finalScore(overs[0]));
    // Unlike score, totalScore already includes the last round. Games that end at 42 and 25 must
    // show 42 after the first and 67 after the second.
    EXPECT_EQ(Player(overs[1]["gameData"], 281)["totalScore"], finalScore(overs[0]) + finalScore(overs[1]));
}

}  // namespace

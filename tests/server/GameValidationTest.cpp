// What the test server does with moves that break the rules and answers out of place (the
// reply, and a room left as it was), and what a reconnecting player is told in every phase of
// a game (the new gameProgress is the room's state), over real TLS with scripted deals.
#include "tests/server/GameWireFixture.h"
#include "tests/support/WireBot.h"

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::WireClient;

// The tiles of a double-six set not named in `taken`, as "T|B" texts, with `last` (if given) at the end.
json RestOfSet(const std::vector<std::string>& taken, const std::string& last = "") {
    json rest = json::array();
    // Low runs only up to high, so each tile comes up once: 1 + 2 + ... + 7 = 28 tiles. With two
    // hands of seven taken, 14 remain.
    for (int high = 0; high <= 6; ++high)
        for (int low = 0; low <= high; ++low) {
            // A tile may be written either way round, so both spellings are looked up: "2|3" in a
            // hand also removes the "3|2" that this loop builds.
            std::string a = std::to_string(high) + "|" + std::to_string(low);
            std::string b = std::to_string(low) + "|" + std::to_string(high);
            bool used = std::find(taken.begin(), taken.end(), a) != taken.end() ||
                        std::find(taken.begin(), taken.end(), b) != taken.end();
            if (!used && a != last && b != last) rest.push_back(a);
        }
    // `last` was skipped in the loop, so it is in the list once and keeps the caller's spelling.
    // It must not also be in `taken`, since that is not checked here.
    if (!last.empty()) rest.push_back(last);
    return rest;
}

std::string Step(int playerId, int t, int b, const std::string& side) {
    // Only the player, the tile's halves and the outer side vary. The tile's own side stays "C"
    // whichever end is asked for, and the sums are sent as zeros.
    return json({{"playerId", playerId},
                 {"tile", {{"ownerId", 0}, {"isMine", false}, {"T", t}, {"B", b}, {"side", "C"}, {"isTweenOnly", false}}},
                 {"side", side}, {"exposed", nullptr}, {"closed", 0}, {"extra", 0}, {"points", 0}, {"tileSum", 0},
                 {"vertical", nullptr}})
        .dump();
}

class GameValidationTest : public testsupport::GameWireFixture {
protected:
    static constexpr int OWNER = 301;
    static constexpr int GUEST = 302;
    // The owner's hand in Start. A guest hand passed there must hold no double, or the tile would
    // be dealt twice.
    const std::vector<std::string> doubles{"6|6", "5|5", "4|4", "3|3", "2|2", "1|1", "0|0"};

    GameValidationTest() {
        Knobs([](auto& k) {
            k.botDelayMs = 0;
            k.passDelayMs = 0;
            k.confirmSeconds = 5;
            k.roundOverPauseMs = 300;
            k.gameOverPauseMs = 300;
            k.noTablePauseMs = 100;
        });
    }

    // A two-seat TELEPHONE room of OWNER and GUEST with the scripted deal, started: the owner
    // (all the doubles) leads with 6|6.
    std::string Start(const std::vector<std::string>& guestHand, const std::string& lastDrawn = "",
                      const std::string& type = "TELEPHONE") {
        // The pointers are null until here, so a test that uses owner or guest must call Start or
        // set them itself. They point at what Connect returns and own nothing.
        owner = &Connect(OWNER);
        guest = &Connect(GUEST);
        std::string id = PrivateRoom(*owner, {guest}, type, 2, 0);
        std::vector<std::string> taken = doubles;
        taken.insert(taken.end(), guestHand.begin(), guestHand.end());
        // The deal is scripted before the owner confirms, so the round begins with it. Hands go by
        // seat: the owner's first, the guest's second.
        Admin("/admin/rooms/" + id + "/deal",
              {{"hands", {doubles, guestHand}}, {"boneyard", RestOfSet(taken, lastDrawn)}});
        owner->Send("confirmGameStart");
        // EXPECT is used because GoogleTest's ASSERT macros return without a value, which a method
        // returning a string does not allow.
        EXPECT_TRUE(guest->WaitFor("confirmGameStart"));
        guest->Send("accept");
        // Waiting for the first startStep means the round is running when the id is returned.
        EXPECT_TRUE(guest->WaitFor("startStep"));
        return id;
    }

    // Fetches the state anew on each call, so a copy kept from before a move can be compared with
    // a later one.
    json Round(const std::string& id) { return Room(id)["game"]["round"]; }

    WireClient* owner = nullptr;
    WireClient* guest = nullptr;
};

TEST_F(GameValidationTest, IllegalMovesGetAnErrorAndLeaveTheRoomAsItWas) {
    std::string id = Start({"6|1", "6|2", "2|3", "5|0", "4|1", "3|0", "5|1"});
    json exposed = Last(*owner, "startStep")["exposed"];
    // The table is still empty, so all seven doubles in the owner's hand are offered.
    ASSERT_EQ(exposed.size(), 7u);
    EXPECT_EQ(exposed[0]["side"], "F");

    struct Case {
        const char* name;
        WireClient* from;
        // Raw text and not JSON, so that a case can also send something that does not parse.
        std::string step;
    };
    json before = Round(id);
    // Captures `before` by reference, so after a legal move the test must take `before` again, or
    // the hands would be compared with an outdated state.
    auto refuse = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        // Taken for each case, since a client used in several cases already holds errors and
        // gameProgress answers from the earlier ones.
        std::size_t at = c.from->Count();
        int refused = CountRecord("refused", "finishStep");
        c.from->Send("finishStep", c.step);
        auto error = c.from->WaitFor("error", 5s, at);
        // A failed ASSERT leaves only this lambda; the remaining cases still run.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->data.find("login"), std::string::npos);
        EXPECT_EQ(CountRecord("refused", "finishStep"), refused + 1);
        EXPECT_EQ(Round(id)["hands"], before["hands"]);
        EXPECT_EQ(Round(id)["horizontal"], before["horizontal"]);
        // The client's scene reloads on an error and asks again.
        c.from->Send("gameProgress");
        ASSERT_TRUE(c.from->WaitFor("gameProgress", 5s, at));
    };
    // It is the owner's turn on an empty table, and each case breaks one thing: the guest plays
    // its own tile too early, the owner sends a tile it holds under the guest's id, the owner
    // names the guest's 6|1, the tile is null, or the JSON is cut short.
    for (const Case& c : {Case{"off turn", guest, Step(GUEST, 6, 1, "C")},
                          Case{"for another player", owner, Step(GUEST, 6, 6, "C")},
                          Case{"a tile not in the hand", owner, Step(OWNER, 6, 1, "C")},
                          Case{"no tile", owner, R"({"playerId":301,"tile":null,"side":"N"})"},
                          Case{"not a StepData", owner, "[1,2"}})
        refuse(c);

    // After an error the player's scene reloads: nothing of the room reaches it until it asks again.
    std::size_t muted = guest->Count();
    guest->Send("finishStep", Step(GUEST, 6, 1, "C"));
    ASSERT_TRUE(guest->WaitFor("error", 5s, muted));
    owner->Send("finishStep", Step(OWNER, 6, 6, "C"));
    // The second startStep tells that the server has handled the move; the short sleep after it
    // gives a stray message to the guest time to arrive.
    ASSERT_TRUE(WaitCount(*owner, "startStep", 2));
    std::this_thread::sleep_for(100ms);
    // The one extra message is the error itself; neither the owner's move nor the guest's turn has
    // reached the guest.
    EXPECT_EQ(guest->Count(), muted + 1);
    guest->Send("gameProgress");
    auto progress = guest->WaitFor("gameProgress", 5s, muted);
    ASSERT_TRUE(progress);
    // The answer makes up for what was held back: the one move laid meanwhile, and the turn that
    // is now the guest's.
    EXPECT_EQ(json::parse(progress->data)["steps"].size(), 1u);
    EXPECT_EQ(json::parse(progress->data)["stepData"]["playerId"], GUEST);
    before = Round(id);
    // With 6|6 laid only a six fits. The guest holds all three tiles named here, so the refusals
    // come from the end, the numbers and the side, not from the hand.
    for (const Case& c : {Case{"an end not exposed (arms closed)", guest, Step(GUEST, 6, 1, "T")},
                          Case{"a tile that does not fit", guest, Step(GUEST, 2, 3, "R")},
                          Case{"a first-tile side on a laid table", guest, Step(GUEST, 6, 1, "C")}})
        refuse(c);

    // The server turns an echoed tile for its end.
    guest->Send("finishStep", Step(GUEST, 6, 1, "R"));
    ASSERT_TRUE(WaitCount(*owner, "finishStep", 2));
    json move = Last(*owner, "finishStep");
    // The tile was sent with T 6 and B 1 and comes back with T 1 and B 6, so at the right end B is
    // the half that touches the 6|6.
    EXPECT_EQ(move["tile"]["B"], 6);
    EXPECT_EQ(move["tile"]["T"], 1);
    EXPECT_EQ(move["side"], "R");
    EXPECT_EQ(move["tileSum"], 12);
    EXPECT_EQ(move["vertical"]["T"], 6) << "the spinner, from its own step on";

    // With the knob, an illegal move is answered with the turn's startStep instead.
    Knobs([](auto& k) { k.badMoveStartStep = true; });
    // The owner already holds startSteps and errors from earlier in this test; both waits below
    // must look only at what comes after this point.
    std::size_t at = owner->Count();
    owner->Send("finishStep", Step(OWNER, 0, 0, "L"));
    auto again = owner->WaitFor("startStep", 5s, at);
    ASSERT_TRUE(again);
    EXPECT_EQ(json::parse(again->data)["playerId"], OWNER);
    EXPECT_FALSE(owner->WaitFor("error", 200ms, at));
}

TEST_F(GameValidationTest, EveryRebuyIsAnsweredAndAnswersOutOfPlaceAreOnlyMarked) {
    std::string id = Start({"6|1", "6|2", "2|3", "5|0", "4|1", "3|0", "5|1"});
    // Off turn: answered to the sender only, with nothing drawn and the table as it is.
    guest->Send("rebuy");
    auto refused = guest->WaitFor("rebuy");
    ASSERT_TRUE(refused);
    json r = json::parse(refused->data);
    EXPECT_TRUE(r["tiles"].empty());
    // 28 tiles less two hands of seven leave 14, so nothing was drawn.
    EXPECT_EQ(r["extra"], 14);
    EXPECT_EQ(r["exposed"].size(), 7u);
    // The short wait is for a message that must not come; the owner has had no rebuy before, so no
    // start index is needed.
    EXPECT_FALSE(owner->WaitFor("rebuy", 200ms));
    // The telephone draws only when nothing fits.
    owner->Send("rebuy");
    ASSERT_TRUE(owner->WaitFor("rebuy"));
    // The owner can lead with its doubles, so its request is answered as well but the boneyard
    // keeps its 14 tiles.
    EXPECT_EQ(Round(id)["boneyard"].size(), 14u);

    // Kept to compare with at the end: none of the answers below may change the phase, the bet or
    // the hands.
    json state = Room(id);
    // Answers that belong to other phases of a room, each sent while a round is being played.
    for (const char* action : {"accept", "decline", "newGame", "confirmGameStart", "regenRoom", "terminateRoom"}) {
        SCOPED_TRACE(action);
        int before = CountRecord("refused", action);
        owner->Send(action, action == std::string("regenRoom") ? "{}" : "");
        // Nothing waits for a reply here; the record is polled until the refusal of this action
        // has been added.
        ASSERT_TRUE(Eventually([&] { return CountRecord("refused", action) == before + 1; }));
    }
    // Tries to change the bet in mid-round; the room's bet is compared with the saved state below.
    owner->Send("gamePrestartUpdate", json({{"players", json::array()}, {"room", {{"bet", 1}}}}).dump());
    ASSERT_TRUE(Eventually([&] { return CountRecord("refused", "gamePrestartUpdate") == 1; }));
    EXPECT_EQ(Room(id)["phase"], "playing");
    EXPECT_EQ(Room(id)["bet"], state["bet"]);
    EXPECT_EQ(Round(id)["hands"], state["game"]["round"]["hands"]);
}

TEST_F(GameValidationTest, DrawsArriveToAllWithTheirTiles) {
    // The guest holds no six: it must draw; the last tile of the boneyard is drawn first.
    std::string id = Start({"1|0", "2|1", "3|2", "4|3", "5|4", "2|0", "3|1"}, "5|2", "DOMINO101");
    owner->Send("finishStep", Step(OWNER, 6, 6, "C"));
    ASSERT_TRUE(WaitCount(*guest, "startStep", 2));
    json turn = Last(*guest, "startStep");
    EXPECT_TRUE(turn["exposed"].empty());
    EXPECT_EQ(turn["extra"], 14);
    guest->Send("rebuy");
    // Waited for on the owner's side, which shows that a real draw goes to the whole table, unlike
    // the refused one that only its sender sees.
    auto drawn = owner->WaitFor("rebuy");
    ASSERT_TRUE(drawn);
    json d = json::parse(drawn->data);
    ASSERT_EQ(d["tiles"].size(), 1u);
    // The boneyard was scripted with 5|2 at its end in this spelling, so the tile arrives with T 5
    // and B 2. The boneyard falls from 14 to 13 and the guest's hand grows from 7 to 8.
    EXPECT_EQ(d["tiles"][0]["T"], 5);
    EXPECT_EQ(d["tiles"][0]["B"], 2);
    EXPECT_EQ(d["playerId"], GUEST);
    EXPECT_EQ(d["extra"], 13);
    EXPECT_EQ(Round(id)["hands"][1].size(), 8u);
}

TEST_F(GameValidationTest, NothingToPlayOrDrawIsPassedByTheServer) {
    owner = &Connect(OWNER);
    guest = &Connect(GUEST);
    std::string id = PrivateRoom(*owner, {guest}, "TELEPHONE", 2, 0);
    std::vector<std::string> ownerHand = doubles;
    // With 6|6 among the doubles these give the owner all seven tiles that hold a six; 5|4 brings
    // the hand to 14. The guest gets the other 14 and the boneyard is empty, so after 6|6 it can
    // neither play nor draw.
    for (const char* t : {"6|5", "6|4", "6|3", "6|2", "6|1", "6|0", "5|4"}) ownerHand.push_back(t);
    json guestHand = RestOfSet(ownerHand);  // no six among them
    Admin("/admin/rooms/" + id + "/deal", {{"hands", {ownerHand, guestHand}}, {"boneyard", json::array()}});
    owner->Send("confirmGameStart");
    ASSERT_TRUE(guest->WaitFor("confirmGameStart"));
    guest->Send("accept");
    ASSERT_TRUE(owner->WaitFor("startStep"));
    owner->Send("finishStep", Step(OWNER, 6, 6, "C"));
    ASSERT_TRUE(guest->WaitFor("passed"));
    // The first finishStep is the owner's 6|6, the second is the pass that the server makes for
    // the guest.
    ASSERT_TRUE(WaitCount(*guest, "finishStep", 2));
    auto received = guest->Received();
    std::vector<std::string> actions;
    for (const auto& e : received) actions.push_back(e.action);
    auto at = std::find(actions.begin(), actions.end(), "passed");
    ASSERT_NE(at, actions.end());
    // The actions were copied one for one, so an index in them is also an index in the received
    // messages. This reads the one just before "passed": the guest's turn, with no move offered
    // and nothing to draw.
    json before = json::parse(received[at - actions.begin() - 1].data);
    EXPECT_EQ(*(at - 1), "startStep");
    EXPECT_TRUE(before["exposed"].empty());
    EXPECT_EQ(before["extra"], 0);
    // The owner sends nothing more after its first move, so the last finishStep is the pass.
    json pass = Last(*guest, "finishStep");
    EXPECT_EQ(pass["side"], "N");
    EXPECT_TRUE(pass["tile"].is_null());
    EXPECT_EQ(pass["playerId"], GUEST);
    EXPECT_EQ(pass["tileSum"], 27);
}

struct ReconnectCase {
    // Serves as the test's name and also picks the branch in the test body, so renaming a case
    // changes what it does.
    const char* name;
    int targetScore;
    std::string expected;  // what the new socket's gameProgress answers
};

class ReconnectionTest : public GameValidationTest, public testing::WithParamInterface<ReconnectCase> {};

TEST_P(ReconnectionTest, TheNewSocketsGameProgressIsTheRoomsState) {
    const ReconnectCase& c = GetParam();
    // These override the fixture's values before Start. The pause of 3000 ms leaves time to close,
    // reconnect and ask while the room is still between rounds.
    Knobs([&](auto& k) {
        k.targetScore = c.targetScore;
        k.roundOverPauseMs = 3000;
    });
    // Copied to a string so that the comparisons below compare text and not pointers.
    std::string name = c.name;
    std::vector<std::string> hand{"6|1", "6|2", "2|3", "5|0", "4|1", "3|0", "5|1"};
    // No tile here has a six, and neither has the 5|2 drawn later, so after 6|6 the guest is still
    // in the middle of its draw when the connection closes.
    if (name == "mid-draw") hand = {"1|0", "2|1", "3|2", "4|3", "5|4", "2|0", "3|1"};
    std::string id = Start(hand, name == "mid-draw" ? "5|2" : "", name == "mid-draw" ? "DOMINO101" : "TELEPHONE");
    owner->Send("finishStep", Step(OWNER, 6, 6, "C"));
    ASSERT_TRUE(WaitCount(*guest, "startStep", 2));
    if (name == "red") {
        // A single time-out does not end the guest's turn: it starts the additional time, which
        // the state later shows as isGreen false.
        Admin("/admin/rooms/" + id + "/timeout", json::object());
        ASSERT_TRUE(guest->WaitFor("additionTimer"));
    } else if (name == "mid-draw") {
        guest->Send("rebuy");
        ASSERT_TRUE(guest->WaitFor("rebuy"));
    } else if (name == "between rounds" || name == "after game over") {
        // The guest plays its tiles out quickly: the round ends by time-outs (the server moves).
        for (int i = 0; i < 200 && Room(id)["phase"] == "playing"; ++i) Admin("/admin/rooms/" + id + "/timeout", json::object());
        // The loop gives up after 200 time-outs; this check fails the test if the round is still
        // being played then.
        ASSERT_TRUE(Eventually([&] { return Room(id)["phase"] != "playing"; }));
    }
    guest->Close();
    // The server must have noticed the drop before the new socket connects, or the test would not
    // be about a return. The size is checked first so that members[1] exists.
    ASSERT_TRUE(Eventually([&] {
        json members = Room(id)["members"];
        return members.size() == 2 && members[1]["dropped"].get<bool>();
    }));

    auto& again = Connect(GUEST);
    again.Send("gameProgress");
    auto answer = again.WaitFor(c.expected);
    ASSERT_TRUE(answer) << c.expected;
    json state = Room(id);
    EXPECT_FALSE(state["members"][1]["dropped"].get<bool>());
    json data = json::parse(answer->data);
    if (c.expected == "gameProgress") {
        json round = state["game"]["round"];
        for (std::size_t seat = 0; seat < 2; ++seat) {
            json hand = json::array();
            for (const auto& t : data["gameData"]["players"][seat]["Hand"]["tiles"])
                hand.push_back(std::to_string(t["T"].get<int>()) + "|" + std::to_string(t["B"].get<int>()));
            // Compared in order as well as in content: the hands must come back as the room keeps
            // them.
            EXPECT_EQ(hand, round["hands"][seat]);
        }
        json laid = json::array();
        for (const auto& s : data["steps"]) laid.push_back(std::to_string(s["tile"]["T"].get<int>()) + "|" + std::to_string(s["tile"]["B"].get<int>()));
        // Only the 6|6 has been laid in these cases, so the order of play and the order on the
        // table agree.
        EXPECT_EQ(laid, round["horizontal"]);
        EXPECT_EQ(data["stepData"]["playerId"], round["activeUser"]);
        EXPECT_EQ(data["isGreen"], round["isGreen"]);
        // The clock runs on between the answer and the reading of the room's state, so up to a
        // second of difference is allowed.
        EXPECT_NEAR(data["remainTime"].get<double>(), round["remainTime"].get<double>(), 1.0);
        EXPECT_EQ(data["isGreen"].get<bool>(), name != "red");
        // 14 for green and red, 13 for mid-draw, where one tile was drawn before the drop.
        EXPECT_EQ(data["stepData"]["extra"], round["boneyard"].size());
        // The wire bot's replay of it passes the client's checks.
        testsupport::TableModel model;
        model.Apply("gameProgress", answer->data);
        EXPECT_TRUE(model.failures.empty()) << model.failures.front();
    } else if (c.expected == "roundOver") {
        EXPECT_EQ(data["round"], 1);
        // With no table in its scene the next round's first message waits at least the short pause.
        auto next = again.WaitFor("confirmRoundStart", 10s);
        ASSERT_TRUE(next);
        // The 100 is the fixture's noTablePauseMs, not the 3000 ms set for the round's end above.
        EXPECT_GE(SentAt(GUEST, "confirmRoundStart") - SentAt(GUEST, "roundOver"), 100);
    } else {
        EXPECT_EQ(state["phase"], "game-over");
        EXPECT_FALSE(data["winners"].empty());
    }
}

// The target score picks the phase: 1 lets the first round end the game, while 1000 is out of
// reach in one round, so the room stops between rounds.
INSTANTIATE_TEST_SUITE_P(Phases, ReconnectionTest,
                         testing::Values(ReconnectCase{"green", 101, "gameProgress"}, ReconnectCase{"red", 101, "gameProgress"},
                                         ReconnectCase{"mid-draw", 101, "gameProgress"},
                                         ReconnectCase{"between rounds", 1000, "roundOver"},
                                         ReconnectCase{"after game over", 1, "gameOver"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "between rounds" becomes between_rounds and "mid-draw"
                             // becomes mid_draw.
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

TEST_F(GameValidationTest, ADroppedSeatPlaysByTimeOutsThenByABotAndComesBack) {
    Knobs([](auto& k) {
        k.dropBotSeconds = 1;
        k.botDelayMs = 50;
    });
    std::string id = Start({"6|1", "6|2", "2|3", "5|0", "4|1", "3|0", "5|1"});
    owner->Send("finishStep", Step(OWNER, 6, 6, "C"));
    ASSERT_TRUE(WaitCount(*guest, "startStep", 2));
    guest->Close();
    ASSERT_TRUE(Eventually([&] { return Room(id)["members"][1]["dropped"].get<bool>(); }));
    // Must be read within the second set by dropBotSeconds, while the seat is dropped but not yet
    // handed over.
    EXPECT_FALSE(Room(id)["members"][1]["botPlays"].get<bool>());
    // After a second the server plays the seat as a bot: its move comes within the bot's delay.
    ASSERT_TRUE(WaitCount(*owner, "finishStep", 2, 5s));
    EXPECT_TRUE(Room(id)["members"][1]["botPlays"].get<bool>());
    auto& again = Connect(GUEST);
    again.Send("gameProgress");
    ASSERT_TRUE(again.WaitFor("gameProgress"));
    // The player's return ends the bot's play, so the seat waits for its own moves again.
    EXPECT_FALSE(Room(id)["members"][1]["botPlays"].get<bool>());
    // Too many reloads in a minute are flagged.
    for (int i = 0; i < 4; ++i) again.Send("gameProgress");
    // The request above and these four make five on one socket; the burst is recorded once, not
    // again for each further request.
    ASSERT_TRUE(server.WaitFor("reload-burst"));
    EXPECT_EQ(CountRecord("reload-burst"), 1);
}

}  // namespace

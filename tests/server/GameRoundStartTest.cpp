// How a game and each of its rounds begin on the test server, over real TLS with wire bots: the
// checks before a game (two against two at four, every seated player affording the bet), the
// question between rounds (the others at two and three, where silence and a decline count as a
// yes; the leading team at four, where one yes does), that question in a reloaded scene's
// answer, and each seat's reserve of extra time.
#include "tests/server/GameWireFixture.h"
#include "tests/support/WireBot.h"

#include <map>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::WireBot;
using testsupport::WireClient;

constexpr int CONFIRM_SECONDS = 2;

class RoundStartTest : public testsupport::GameWireFixture {
protected:
    RoundStartTest() {
        Knobs([](auto& k) {
            k.botDelayMs = 0;
            k.passDelayMs = 0;
            k.confirmSeconds = CONFIRM_SECONDS;
            k.roundOverPauseMs = 200;
            k.gameOverPauseMs = 200;
            k.noTablePauseMs = 50;
            k.targetScore = 1000;  // the game outlasts the rounds a test plays
            k.seed = 31;
        });
    }

    // Wire bots that play their turns but answer no question: the test answers for them.
    static WireBot::Options Quiet() {
        WireBot::Options options;
        options.accept = false;
        return options;
    }

    // The actions `client` received from index `from` on.
    static std::vector<std::string> ActionsFrom(WireClient& client, std::size_t from) {
        std::vector<std::string> actions;
        auto all = client.Received();
        for (std::size_t i = from; i < all.size(); ++i) actions.push_back(all[i].action);
        return actions;
    }
};

json Player(const json& gameData, int userId) {
    for (const auto& p : gameData["players"])
        if (p["User"]["id"] == userId) return p;
    return nullptr;
}

TEST_F(RoundStartTest, AGameNeedsTwoAgainstTwoAtFourAndEverySeatedPlayerAffordingTheBet) {
    auto& owner = Connect(701);
    auto& a = Connect(702);
    auto& b = Connect(703);
    auto& c = Connect(704);
    std::string id = PrivateRoom(owner, {&a, &b, &c}, "TELEPHONE", 4, 100);
    ASSERT_TRUE(WaitCount(owner, "gamePrestartUpdate", 3));
    json seating = Last(owner, "gamePrestartUpdate");
    EXPECT_EQ(Player(seating, 702)["team"], 1);
    EXPECT_EQ(Player(seating, 704)["team"], 1);

    struct Case {
        const char* name;
        int fourthTeam;   // the team the manager puts 704 in
        int coinsOf703;
    };
    for (const Case& k : {Case{"three against one", 0, 1000}, Case{"a seat short of the bet", 1, 99}}) {
        SCOPED_TRACE(k.name);
        json edit = seating;
        for (auto& p : edit["players"])
            if (p["User"]["id"] == 704) p["team"] = k.fourthTeam;
        owner.Send("gamePrestartUpdate", edit.dump());
        ASSERT_TRUE(Eventually([&] { return Room(id)["members"][3]["team"] == k.fourthTeam; }));
        server.Accounts().SetCoins(703, k.coinsOf703);
        int cancels = CountOf(a, "confirmRoundCancel");
        int refused = CountRecord("refused", "confirmGameStart");
        owner.Send("confirmGameStart");
        ASSERT_TRUE(WaitCount(a, "confirmRoundCancel", cancels + 1));
        EXPECT_EQ(CountRecord("refused", "confirmGameStart"), refused + 1);
        EXPECT_EQ(Room(id)["phase"], "waiting");
        EXPECT_EQ(CountOf(a, "confirmGameStart"), 0);
        EXPECT_EQ(server.Accounts().Coins(701), 1000);
    }

    // Seated two against two, everyone able to pay: asked with the seats A, B, A, B, then paid in.
    server.Accounts().SetCoins(703, 100);
    owner.Send("confirmGameStart");
    for (WireClient* guest : {&a, &b, &c}) {
        auto ask = guest->WaitFor("confirmGameStart");
        ASSERT_TRUE(ask);
        json players = json::parse(ask->data)["gameData"]["players"];
        ASSERT_EQ(players.size(), 4u);
        for (std::size_t seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(players[seat]["User"]["id"], 701 + static_cast<int>(seat));
            EXPECT_EQ(players[seat]["team"], static_cast<int>(seat % 2));
        }
        guest->Send("accept");
    }
    ASSERT_TRUE(owner.WaitFor("gameStart"));
    EXPECT_EQ(Room(id)["game"]["bank"], 400);
    EXPECT_EQ(server.Accounts().Coins(703), 0);
    EXPECT_EQ(server.Accounts().Coins(704), 900);
    ASSERT_TRUE(b.WaitUntil([](const auto& e) {
        return std::any_of(e.begin(), e.end(), [](const auto& x) {
            return x.action == "balanceRequest" && json::parse(x.data)["coins"] == 0;
        });
    }));
}

TEST_F(RoundStartTest, AtThreeTheOthersConfirmEachRoundAndSilenceOrADeclineCountAsAYes) {
    auto& owner = Connect(711);
    auto& a = Connect(712);
    auto& b = Connect(713);
    std::string id = PrivateRoom(owner, {&a, &b}, "DOMINO101", 3, 50);
    WireBot manager(owner, 711, Quiet()), first(a, 712, Quiet()), second(b, 713, Quiet());
    std::vector<WireBot*> all{&manager, &first, &second};
    owner.Send("confirmGameStart");
    ASSERT_TRUE(a.WaitFor("confirmGameStart"));
    ASSERT_TRUE(b.WaitFor("confirmGameStart"));
    a.Send("accept");
    b.Send("accept");
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] { return manager.Model().rounds == 1; }, 30s));

    // After the results' pause everyone is asked, the manager too, though only the others answer.
    for (WireClient* c : {&owner, &a, &b}) ASSERT_TRUE(c->WaitFor("confirmRoundStart"));
    json state = Room(id);
    ASSERT_EQ(state["pending"]["kind"], "roundStart");
    EXPECT_EQ(state["game"]["bank"], 150);
    for (int user : {711, 712, 713}) EXPECT_EQ(server.Accounts().Coins(user), 950);
    owner.Send("accept");
    ASSERT_TRUE(server.WaitFor("refused", "accept"));

    // A decline counts as a yes; a reloaded scene gets the results and the open question again.
    a.Send("decline");
    std::size_t from = b.Count();
    b.Send("gameProgress");
    ASSERT_TRUE(b.WaitFor("confirmRoundStart", 10s, from));
    EXPECT_EQ(ActionsFrom(b, from), (std::vector<std::string>{"roundOver", "confirmRoundStart"}));
    EXPECT_EQ(Room(id)["pending"]["kind"], "roundStart");

    // The silent one: the round starts once the time is up, not before (the question reached the
    // socket up to its write margin after the room asked it).
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] { return CountOf(owner, "gameStart") == 2; }, 10s));
    EXPECT_GE(SentAt(711, "gameStart", 2) - SentAt(711, "confirmRoundStart", 1), CONFIRM_SECONDS * 1000 - 500);
    EXPECT_EQ(Room(id)["game"]["roundNumber"], 2);

    // Both answering yes starts the next round at once (the answer time is long now).
    Knobs([](auto& k) { k.confirmSeconds = 60; });
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] { return CountOf(a, "confirmRoundStart") == 2 && CountOf(b, "confirmRoundStart") == 3; }, 30s));
    a.Send("accept");
    b.Send("accept");
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] { return CountOf(owner, "gameStart") == 3; }, 10s));
    EXPECT_EQ(Room(id)["game"]["roundNumber"], 3);
    for (WireBot* bot : all) EXPECT_TRUE(bot->Model().failures.empty()) << bot->Model().failures.front();
    EXPECT_EQ(CountRecord("refused"), 1);
}

TEST_F(RoundStartTest, AtFourTheLeadingTeamIsAskedAndOnePartnersYesStartsTheRound) {
    Knobs([](auto& k) { k.confirmSeconds = 60; });
    std::map<int, WireClient*> byUser;
    for (int user = 721; user <= 724; ++user) byUser[user] = &Connect(user);
    std::string id = PrivateRoom(*byUser[721], {byUser[722], byUser[723], byUser[724]}, "TELEPHONE", 4, 0);
    std::vector<std::unique_ptr<WireBot>> bots;
    std::vector<WireBot*> all;
    for (auto& [user, client] : byUser) {
        bots.push_back(std::make_unique<WireBot>(*client, user, Quiet()));
        all.push_back(bots.back().get());
    }
    byUser[721]->Send("confirmGameStart");
    for (int user = 722; user <= 724; ++user) {
        ASSERT_TRUE(byUser[user]->WaitFor("confirmGameStart"));
        byUser[user]->Send("accept");
    }
    ASSERT_TRUE(WireBot::PlayUntil(all, [&] { return all.front()->Model().rounds == 1; }, 30s));

    // Every member is asked for the team that leads the next round: its number is the question's id.
    for (auto& [user, client] : byUser) ASSERT_TRUE(client->WaitFor("teamRoundConfirmation")) << user;
    json game = Room(id)["game"];
    int leading = game["teams"][game["nextLeader"].get<int>()];
    EXPECT_EQ(Last(*byUser[722], "teamRoundConfirmation")["id"], leading);
    EXPECT_EQ(Room(id)["pending"]["team"], leading);
    std::vector<int> asked, others;
    for (std::size_t seat = 0; seat < 4; ++seat)
        (game["teams"][seat] == leading ? asked : others).push_back(game["seats"][seat]);
    ASSERT_EQ(asked.size(), 2u);

    // Partners carry one score.
    json results = Last(*byUser[721], "roundOver")["gameData"];
    for (std::size_t seat = 0; seat < 2; ++seat)
        EXPECT_EQ(Player(results, game["seats"][seat])["score"], Player(results, game["seats"][seat + 2])["score"]);

    // The other team's yes is not theirs to give.
    byUser[others[0]]->Send("accept");
    ASSERT_TRUE(server.WaitFor("refused", "accept"));
    EXPECT_EQ(Room(id)["pending"]["kind"], "teamRound");
    // Any member's reloaded scene gets the results and the question.
    std::size_t from = byUser[others[1]]->Count();
    byUser[others[1]]->Send("gameProgress");
    ASSERT_TRUE(byUser[others[1]]->WaitFor("teamRoundConfirmation", 10s, from));
    EXPECT_EQ(ActionsFrom(*byUser[others[1]], from), (std::vector<std::string>{"roundOver", "teamRoundConfirmation"}));

    // One partner's yes starts the round for everyone.
    byUser[asked[1]]->Send("accept");
    for (auto& [user, client] : byUser) ASSERT_TRUE(WaitCount(*client, "gameStart", 2)) << user;
    EXPECT_TRUE(Room(id)["pending"].is_null());
    EXPECT_EQ(Room(id)["game"]["roundNumber"], 2);
    for (WireBot* bot : all) {
        bot->Pump();
        EXPECT_TRUE(bot->Model().failures.empty()) << bot->Model().failures.front();
    }
}

TEST_F(RoundStartTest, ATurnPastItsTimeDrawsOnTheReserveAndAnEmptyReserveLetsTheServerMove) {
    auto& owner = Connect(731);
    auto& guest = Connect(732);
    std::string id = PrivateRoom(owner, {&guest}, "DOMINO101", 2, 0);  // 30 s a turn: a reserve of 90 s
    owner.Send("confirmGameStart");
    ASSERT_TRUE(guest.WaitFor("confirmGameStart"));
    guest.Send("accept");
    ASSERT_TRUE(owner.WaitFor("startStep"));
    json round = Room(id)["game"]["round"];
    int active = round["activeUser"];
    int seat = round["active"];
    EXPECT_EQ(Room(id)["game"]["reserve"], json::array({90.0, 90.0}));

    // The turn's time is up: the extra time begins for that seat, told to everyone.
    Admin("/admin/rooms/" + id + "/timeout", json::object());
    for (WireClient* c : {&owner, &guest}) {
        auto extra = c->WaitFor("additionTimer");
        ASSERT_TRUE(extra);
        json player = json::parse(extra->data);
        EXPECT_EQ(player["User"]["id"], active);
        EXPECT_EQ(player["additionalTime"], 90.0);
    }
    // And so is the extra time: the server moves, and the seat has used some of its reserve.
    Admin("/admin/rooms/" + id + "/timeout", json::object());
    ASSERT_TRUE(owner.WaitFor("finishStep"));
    EXPECT_EQ(Last(owner, "finishStep")["playerId"], active);
    double left = Room(id)["game"]["reserve"][seat];
    EXPECT_LT(left, 90.0);
    EXPECT_GT(left, 80.0);

    // With no reserve left the next seat's time-out is its move at once, without extra time.
    ASSERT_TRUE(WaitCount(owner, "startStep", 2));
    int next = Room(id)["game"]["round"]["activeUser"];
    ASSERT_NE(next, active);
    Admin("/admin/rooms/" + id + "/state", {{"reserve", {0.0, 0.0}}});
    Admin("/admin/rooms/" + id + "/timeout", json::object());
    ASSERT_TRUE(WaitCount(owner, "finishStep", 2));
    EXPECT_EQ(Last(owner, "finishStep")["playerId"], next);
    EXPECT_EQ(CountOf(owner, "additionTimer"), 1);
    EXPECT_EQ(CountRecord("refused"), 0);
}

}  // namespace

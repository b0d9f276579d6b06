// The game scene against the test server's bots over real TLS, with the server's spacing after
// results at 0: the next round or the waiting room arriving while results still wait to show,
// replays carrying faults, and the ways out of the table.
#include "tests/scenes/RoundEndFixture.h"

#include "ui/table/room/PrebattleView.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace {

using namespace std::chrono_literals;
using namespace roundend;
using Tessary::Server::RequestCode;

// Two scripted hands of a two-seat room, the local player's in `localSeat` (seats follow the
// order of joining), and the local player leads; the rest of the set is the boneyard.
nlohmann::json Deal(const std::vector<std::string>& local, const std::vector<std::string>& bot, int localSeat = 0) {
    std::set<std::string> dealt(local.begin(), local.end());
    dealt.insert(bot.begin(), bot.end());
    nlohmann::json boneyard = nlohmann::json::array();
    for (int t = 0; t <= 6; ++t)
        for (int b = 0; b <= t; ++b) {
            const std::string tile = std::to_string(t) + "|" + std::to_string(b);
            if (!dealt.count(tile)) boneyard.push_back(tile);
        }
    nlohmann::json hands = localSeat == 0 ? nlohmann::json{local, bot} : nlohmann::json{bot, local};
    return {{"hands", hands}, {"boneyard", boneyard}, {"leader", localSeat}};
}

class RoundRaces : public RoundEndEndToEnd {
protected:
    RoundRaces() {
        server.UpdateKnobs([](testserver::Knobs& k) {
            k.game.roundOverPauseMs = 0;
            k.game.gameOverPauseMs = 0;
            k.game.noTablePauseMs = 0;
        });
    }

    // As PlayingAgainstABot, with the first round dealt as `deal` says.
    void PlayingADeal(const nlohmann::json& deal) {
        go->Send(RequestCode::joinRoom, testsupport::JoinJson(false, true, true, "DOMINO101", 2, 100, "", 20));
        ASSERT_TRUE(Until([this] { return !server.Games().RoomOf(LOCAL).empty(); }));
        roomId = server.Games().RoomOf(LOCAL);
        Admin("/admin/rooms/" + roomId + "/deal", deal);
        Scenes().LoadScene("Game");
        ASSERT_TRUE(Until([this] { return SentToClient("startStep") >= 1 && Table() && Table()->TableView(); }, 45s))
            << Trace();
    }
    // The local player manages a private room with a bot of the server's (seated first) and
    // starts its game, the first round dealt as `deal` says. Between rounds nobody is asked.
    void ManagingAPrivateDeal(const nlohmann::json& deal) {
        const nlohmann::json made = Admin("/admin/rooms", {{"gameType", "DOMINO101"}, {"usersAmount", 2}, {"bet", 0},
                                                           {"actionTime", 20}, {"isPublic", false}, {"ownerId", LOCAL},
                                                           {"bots", 1}});
        ASSERT_TRUE(made.contains("id")) << made.dump();
        roomId = made["id"].get<std::string>();
        Admin("/admin/rooms/" + roomId + "/deal", deal);
        go->Send(RequestCode::joinRoom,
                 testsupport::JoinJson(false, false, true, "DOMINO101", 0, 0, made["password"].get<std::string>()));
        ASSERT_TRUE(Until([this] { return server.Games().RoomOf(LOCAL) == roomId; })) << Trace();
        Scenes().LoadScene("Game");
        ASSERT_TRUE(Until([this] { return Table() && Showing(Table()->prebattleView.Get()); })) << Trace();
        // The waiting room's start, as its button sends it.
        go->Send(RequestCode::confirmGameStart, "");
        ASSERT_TRUE(Until([this] { return SentToClient("startStep") >= 1 && Table() && Table()->TableView(); }))
            << Trace();
    }
    // Until the local player laid one more tile by pointer input (accepted by the server).
    bool LocalPlayerLaysATile() {
        const int before = Received("finishStep");
        return Until([&] {
            MoveIfMyTurn();
            return Received("finishStep") > before;
        }, 30s);
    }
    // Waits on the server alone: the client runs no frame, so whatever reaches it queues up.
    bool ServerUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }
    // Whether a received text naming `action` waits in the client's queue for the message pump.
    bool ClientHolds(const std::string& action) const {
        const auto& queue = go->Connector()->Queue();
        std::lock_guard lock(queue->lock);
        for (const std::string& text : queue->items)
            if (text.find("\"" + action + "\"") != std::string::npos) return true;
        return false;
    }
    std::uint64_t LocalClient() const {
        for (const auto& client : server.Clients())
            if (client.userId == LOCAL) return client.id;
        return 0;
    }
    // The local socket closed by the server; the transport opens a new one, and the scene reloads
    // as every recovery does. True once the new scene asked for the table.
    bool Reconnected() {
        const std::uint64_t old = LocalClient();
        Admin("/admin/drop", {{"userId", LOCAL}});
        if (!Until([&] { return LocalClient() != 0 && LocalClient() != old && go->IsConnected(); })) return false;
        const int asked = Received("gameProgress");
        Scenes().LoadScene("Game");
        return Until([&] { return Received("gameProgress") > asked; });
    }
    static bool Showing(const Common::GUI::Viewer* view) {
        return view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
    }
    bool RoundOverShown() const { return Table() && Showing(Table()->roundOverView.Get()); }
    bool GameOverShown() const { return Table() && Showing(Table()->gameOverView.Get()); }
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    void TapAt(const std::string& path) {
        engine::GameObject* object = At(path);
        ASSERT_TRUE(object && object->ActiveInHierarchy()) << path;
        Tap(*object);
    }
    nlohmann::json Round() {
        auto state = server.Games().RoomState(roomId);
        if (!state) return {};
        return nlohmann::json::parse(*state)["game"]["round"];
    }
    int WrongStarts() const { return log.Count(engine::LogLevel::Error, "wrong start"); }
};

TEST_F(RoundRaces, AReconnectionBetweenRoundsThenTheNextRoundFiftyMillisecondsLaterKeepsTheNewTable) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.holdNextRound = true; });
    ManagingAPrivateDeal(Deal({"6|6"}, {"5|5"}, 1));
    ASSERT_TRUE(LocalPlayerLaysATile()) << Trace();
    ASSERT_TRUE(Until([this] { return SentToClient("roundOver") == 1; })) << Trace();
    Admin("/admin/rooms/" + roomId + "/deal", Deal({"6|6", "6|5", "4|4"}, {"5|5", "3|3", "2|2"}, 1));

    ASSERT_TRUE(Reconnected()) << Trace();
    ASSERT_TRUE(ServerUntil([this] { return SentToClient("roundOver") == 2; })) << "the results again: " << Trace();
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.holdNextRound = false; });
    ASSERT_TRUE(ServerUntil([this] { return SentToClient("startStep") == 2 && ClientHolds("startStep"); })) << Trace();
    // One message a frame: the resent results, then the next round 50 ms later on the client's
    // clock, while their show (0.1 s after them without a table) still waits.
    for (int frame = 0; frame < 3; ++frame) {
        Runner().Step(0.05);
        EXPECT_FALSE(RoundOverShown()) << "frame " << frame;
    }
    ASSERT_NE(Table(), nullptr);
    const engine::Ptr<Tessary::UI::TableView> table = Table()->TableView();
    ASSERT_TRUE(table) << "the next round's table";

    // Past the 0.9 s wipe of the seats that the results scheduled.
    Runner().RunReal(1200ms);
    EXPECT_EQ(Table()->TableView().Get(), table.Get()) << "the same table stands";
    ASSERT_TRUE(Table()->GetUserViewers());
    EXPECT_EQ(Table()->GetUserViewers()->size(), 2u) << "both seats kept";
    ASSERT_FALSE(Table()->usersView.empty());
    EXPECT_EQ(Table()->usersView[0]->UserId(), LOCAL);
    EXPECT_FALSE(RoundOverShown());

    ASSERT_TRUE(LocalPlayerLaysATile()) << "the round plays on: " << Trace();
    EXPECT_TRUE(Until([this] { return Table()->TableView()->TurnNumber() >= 1; }));
    EXPECT_EQ(server.Count("refused"), 0) << Trace();
    EXPECT_EQ(WrongStarts(), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

TEST_F(RoundRaces, TheWaitingRoomOneSecondAfterGameOverOpensWithoutAWrongStart) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.targetScore = 1; });
    PlayingADeal(Deal({"6|6"}, {"5|5"}));
    Admin("/admin/rooms/" + roomId + "/bot", {{"botId", BotId()}, {"command", "manage"}});
    ASSERT_TRUE(LocalPlayerLaysATile()) << Trace();
    ASSERT_TRUE(Until([this] { return SentToClient("gameOver") == 1; })) << Trace();
    Runner().RunReal(1000ms);
    ASSERT_TRUE(Table() && Table()->TableView()) << "the last tile still shows";

    const int waitingRooms = SentToClient("gamePrestart");
    Admin("/admin/rooms/" + roomId + "/bot", {{"botId", BotId()}, {"command", "prestart"}});
    ASSERT_TRUE(Until([this] { return Table() && Showing(Table()->prebattleView.Get()); })) << Trace();
    EXPECT_FALSE(Table()->TableView()) << "the finished round's table is gone";
    // Past the 5 s the game-over show would have waited: it was settled, not merely delayed.
    bool gameOverShown = false;
    Until([&] {
        gameOverShown = gameOverShown || GameOverShown();
        return false;
    }, 4500ms);
    EXPECT_FALSE(gameOverShown);
    EXPECT_TRUE(Showing(Table()->prebattleView.Get()));
    EXPECT_EQ(SentToClient("gamePrestart"), waitingRooms + 1);
    EXPECT_EQ(WrongStarts(), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

// One laid view per tile of the server's lines: neither a repeated step nor a pass among the
// steps lays another, and a gift to nobody seated is left out.
TEST_F(RoundRaces, AReplayWithAFaultStillLaysOneViewPerTile) {
    struct Case {
        const char* fault;
        const char* warning;
    };
    const Case cases[] = {{"duplicate", "lies on the table already"},
                          {"pass", "a step without a tile is not laid"},
                          {"giftNoSeat", "has no seat to lie on"}};
    PlayingAgainstABot();
    ASSERT_TRUE(TilesLaid(2));
    // The round stands still while the replays come: the bot holds its moves, the local player
    // makes none.
    Admin("/admin/rooms/" + roomId + "/bot", {{"botId", BotId()}, {"command", "hold"}});
    Runner().RunReal(500ms);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        server.UpdateKnobs([&](testserver::Knobs& k) {
            k.game.progressFault = c.fault;
            k.game.progressFaults = 1;
        });
        const int warnings = log.Count(engine::LogLevel::Warning, c.warning);
        const int asked = Received("gameProgress");
        Scenes().LoadScene("Game");
        // The new scene starts without a table: one standing is the replay's.
        ASSERT_TRUE(Until([&] {
            return Received("gameProgress") > asked && Table() && Table()->TableView() &&
                   Table()->TableView()->TurnNumber() > 0;
        })) << Trace();
        Runner().RunReal(300ms);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), warnings + 1);

        const nlohmann::json round = Round();
        std::map<std::pair<int, int>, int> expected, laid;
        for (const char* line : {"horizontal", "vertical"})
            for (const auto& tile : round[line]) {
                const std::string text = tile.get<std::string>();
                const int t = text[0] - '0', b = text[2] - '0';
                ++expected[{std::min(t, b), std::max(t, b)}];
            }
        for (auto* view : Table()->TableView()->GetGameObject().GetComponentsInChildren<Tessary::UI::TileView>(false)) {
            if (view->GetIsPossibleInstallationLocation() || !view->Tile()) continue;
            const auto& tile = *view->Tile();
            ++laid[{std::min(tile.T, tile.B), std::max(tile.T, tile.B)}];
        }
        EXPECT_EQ(laid, expected) << round.dump();
        EXPECT_EQ(Table()->TableView()->TurnNumber(), static_cast<int>(round["horizontal"].size()));
        EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
    }
    EXPECT_EQ(server.Count("reload-burst"), 0);
}

TEST_F(RoundRaces, TheOptionsPanelsQuitMidRoundLeavesTheRoomForTheMainMenu) {
    PlayingAgainstABot();
    ASSERT_TRUE(TilesLaid(1));
    TapAt("TableButtons/OptionsButton");
    TapAt("Panels/Options/OptionsPanel/Background/UserControl/Buttons/Quit");
    TapAt("Popups/WarningPopup/Card/Buttons/Confirm");
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; })) << Trace();
    EXPECT_TRUE(Until([this] { return Received("leaveRoom") == 1; })) << Trace();
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

TEST_F(RoundRaces, TheGameOverPanelsMainMenuButtonLeavesTheRoomForTheMainMenu) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.targetScore = 1; });
    PlayingADeal(Deal({"6|6"}, {"5|5"}));
    ASSERT_TRUE(LocalPlayerLaysATile()) << Trace();
    ASSERT_TRUE(Until([this] { return GameOverShown(); })) << Trace();
    Tap(Table()->gameOverView->mainMenuButton->GetGameObject());
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; })) << Trace();
    EXPECT_TRUE(Until([this] { return Received("leaveRoom") == 1; })) << Trace();
    EXPECT_EQ(Received("accept"), 0) << "no rematch";
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

// The manager's own close comes back from the server like everybody's: the client leaves the
// room and goes to the main menu.
TEST_F(RoundRaces, TheManagerClosingAPrivateRoomLandsInTheMainMenu) {
    // As the main menu's private-room page leaves it.
    manager->PrivateRoom = true;
    go->Send(RequestCode::joinRoom, testsupport::JoinJson(true, false, true, "DOMINO101", 2, 0, "", 20));
    ASSERT_TRUE(Until([this] { return !server.Games().RoomOf(LOCAL).empty(); }));
    Scenes().LoadScene("Game");
    ASSERT_TRUE(Until([this] { return Table() && Showing(Table()->prebattleView.Get()); })) << Trace();
    // The waiting room's card closed first: the table's buttons lie under it.
    engine::GameObject* close = Table()->prebattleView->GetGameObject().FindChild("Panel/Card/Close");
    ASSERT_NE(close, nullptr);
    Tap(*close);
    TapAt("TableButtons/OptionsButton");
    TapAt("Panels/Options/OptionsPanel/Background/ManagerControl/Buttons/CloseRoom");
    TapAt("Popups/WarningPopup/Card/Buttons/Confirm");
    ASSERT_TRUE(Until([this] { return SentToClient("terminateRoom") == 1; })) << Trace();
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; })) << Trace();
    EXPECT_EQ(Received("terminateRoom"), 1);
    EXPECT_TRUE(Until([this] { return Received("leaveRoom") == 1; })) << Trace();
    EXPECT_TRUE(server.Games().RoomOf(LOCAL).empty());
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

// The vote's countdown runs on the client's own clock: 30 s of frames pass in a moment here,
// while the server keeps the vote open far longer.
TEST_F(RoundRaces, ACancelVoteLeftUnansweredSendsOneHeldAnswerAfterThirtySeconds) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.cancelVoteSeconds = 600; });
    PlayingAgainstABot();
    Admin("/admin/rooms/" + roomId + "/vote", {{"userId", BotId()}});
    ASSERT_TRUE(Until([this] { return VoteShown(); })) << Trace();
    Runner().RunSeconds(29.5);
    EXPECT_EQ(Received("confirmCancelGame"), 0);
    Runner().RunSeconds(1.0);
    ASSERT_TRUE(Until([this] { return Received("confirmCancelGame") == 1; }, 5s)) << Trace();
    std::string held;
    for (const auto& e : server.Record())
        if (e.kind == "in" && e.action == "confirmCancelGame") held = e.data;
    const nlohmann::json answer = nlohmann::json::parse(held, nullptr, false);
    EXPECT_EQ(answer.value("userId", 0), LOCAL) << held;
    EXPECT_TRUE(answer.value("cancelGame", false)) << held;
    EXPECT_TRUE(answer.value("holded", false)) << held;
    EXPECT_FALSE(answer.value("approved", true)) << held;
    Runner().RunSeconds(5.0);
    Runner().RunReal(200ms);
    EXPECT_EQ(Received("confirmCancelGame"), 1) << "once";
    EXPECT_EQ(Received("accept") + Received("decline"), 0);
    EXPECT_EQ(server.Count("refused"), 0) << Trace();
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << Trace();
}

}  // namespace

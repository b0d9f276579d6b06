// The game scene over real TLS against the test server's bots: the local socket drops at a chosen
// moment of a round, the transport reopens, the scene reloads and rebuilds the table from the
// server's `gameProgress`. The rebuilt table must be the one the player left (tiles where they
// lay, hands, scores, the timer) and play must go on by pointer input.
#include "tests/scenes/RoundEndFixture.h"

#include "application/services/ShellHooks.h"
#include "engine/ui/Image.h"
#include "server/data/GiftSendData.h"
#include "ui/table/GiftTweenView.h"
#include "ui/table/ProgressBarView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace roundend;
using nlohmann::json;

constexpr int ACTION_TIME = 20;

// A tile as the server writes it ("T|B"), orientation kept.
std::string Text(const Server::Data::Tile& tile) { return std::to_string(tile.T) + "|" + std::to_string(tile.B); }

// What the player sees of the table: every laid tile's pose, each seat's hand and scores, and the
// gift icons lying on each seat.
struct TableSnapshot {
    struct Pose {
        float x = 0, y = 0, rotation = 0, innerRotation = 0;
    };
    std::multimap<std::string, Pose> tiles;         // by tile
    std::map<int, std::vector<std::string>> hands;  // by user: the local hand's faces, else "?" each
    std::map<int, std::string> scores;              // by user: "round/total"
    std::map<int, int> gifts;                       // by user: gift icons on the seat
    float tableScale = 0, tableX = 0, tableY = 0;
};

class ReconnectionEndToEnd : public RoundEndEndToEnd {
protected:
    // A reopened connection reloads the game scene, as in the application.
    ReconnectionEndToEnd() { Tessary::Application::InstallShellHooks(); }

    json Room() {
        auto state = server.Games().RoomState(roomId);
        return state ? json::parse(*state) : json();
    }
    json Round() {
        json room = Room();
        return room.contains("game") && room["game"].contains("round") ? room["game"]["round"] : json();
    }
    int ActiveUser() {
        json round = Round();
        return round.is_object() ? round.value("activeUser", 0) : 0;
    }
    int StepCount() {
        json round = Round();
        return round.is_object() ? round.value("stepCount", 0) : 0;
    }

    // Laid tiles are the table's shown views that are not ghosts of a possible move.
    static std::vector<Tessary::UI::TileView*> LaidViews(Tessary::UI::TableView& table) {
        std::vector<Tessary::UI::TileView*> laid;
        for (const auto& handle : table.ActiveTiles()) {
            Tessary::UI::TileView* view = handle.Get();
            if (!view || !view->Tile() || view->GetIsPossibleInstallationLocation()) continue;
            if (!view->GetGameObject().ActiveInHierarchy()) continue;
            laid.push_back(view);
        }
        return laid;
    }

    TableSnapshot Snapshot() {
        TableSnapshot snap;
        Prototype* table = Table();
        if (!table || !table->TableView()) return snap;
        Tessary::UI::TableView& tableView = *table->TableView();
        snap.tableScale = tableView.Transform().localScale.x;
        snap.tableX = tableView.Transform().LocalPosition().x;
        snap.tableY = tableView.Transform().LocalPosition().y;
        for (Tessary::UI::TileView* view : LaidViews(tableView)) {
            TableSnapshot::Pose pose;
            pose.x = view->Transform().LocalPosition().x;
            pose.y = view->Transform().LocalPosition().y;
            pose.rotation = view->Transform().localRotation;
            if (engine::GameObject* inner = view->InnerImage()) pose.innerRotation = inner->Transform().localRotation;
            snap.tiles.emplace(Text(*view->Tile()), pose);
        }
        for (const auto& handle : table->usersView) {
            Tessary::UI::UserView* seat = handle.Get();
            if (!seat || !seat->GetGameObject().ActiveInHierarchy() || seat->UserId() == 0) continue;
            std::vector<std::string>& hand = snap.hands[seat->UserId()];
            if (Tessary::UI::HandView* view = seat->HandView())
                for (const auto& tile : view->tiles)
                    if (tile && tile->GetGameObject().ActiveInHierarchy())
                        hand.push_back(tile->Tile() && seat->UserId() == LOCAL ? Text(*tile->Tile()) : "?");
            std::sort(hand.begin(), hand.end());
            snap.scores[seat->UserId()] = (seat->userScore ? seat->userScore->GetText() : "") + "/" +
                                          (seat->userTotalScore ? seat->userTotalScore->GetText() : "");
            int icons = 0;
            if (engine::GameObject* holder = seat->giftsHolder.Get())
                for (auto* gift : holder->GetComponentsInChildren<Tessary::UI::GiftTweenView>())
                    if (gift->GetGameObject().ActiveInHierarchy()) ++icons;
            snap.gifts[seat->UserId()] = icons;
        }
        return snap;
    }

    // Each seat's shown hand as large as the server's.
    bool HandsAsTheServers() {
        json round = Round();
        json room = Room();
        if (!round.is_object() || !room.contains("game")) return false;
        TableSnapshot now = Snapshot();
        json seats = room["game"]["seats"];
        for (std::size_t seat = 0; seat < seats.size(); ++seat) {
            const int user = seats[seat].get<int>();
            if (now.hands.contains(user) && now.hands[user].size() != round["hands"][seat].size()) return false;
        }
        return true;
    }
    // Lets the deal, the last flights and the layout settle.
    void Settle() {
        Until([this] { return HandsAsTheServers(); }, 8s);
        Runner().RunReal(400ms);
    }

    // The socket closed by the server; true once a new table controller has rebuilt the table
    // from the new socket's `gameProgress` and the overlay is gone.
    bool DroppedAndRebuilt() {
        Prototype* old = Table();
        const int asked = Received("gameProgress");
        const int answered = SentToClient("gameProgress");
        Admin("/admin/drop", {{"userId", LOCAL}});
        bool rebuilt = Until([&] {
            return Table() && Table() != old && Table()->TableView() && Received("gameProgress") > asked &&
                   SentToClient("gameProgress") > answered && !overlay->GetGameObject().ActiveSelf();
        }, 20s);
        // The rebuild's own frames: hands laid out, the table fitted.
        Runner().RunFrames(3);
        return rebuilt;
    }

    // Tiles at the same poses (within 0.01), each once; hands, scores and gifts alike.
    void ExpectSameTable(const TableSnapshot& before, const TableSnapshot& after) {
        EXPECT_NEAR(after.tableScale, before.tableScale, 0.01f);
        EXPECT_NEAR(after.tableX, before.tableX, 0.01f);
        EXPECT_NEAR(after.tableY, before.tableY, 0.01f);
        ASSERT_EQ(after.tiles.size(), before.tiles.size()) << "one view per laid tile";
        for (const auto& [tile, pose] : before.tiles) {
            ASSERT_EQ(after.tiles.count(tile), 1u) << tile;
            const TableSnapshot::Pose& now = after.tiles.find(tile)->second;
            EXPECT_NEAR(now.x, pose.x, 0.01f) << tile;
            EXPECT_NEAR(now.y, pose.y, 0.01f) << tile;
            EXPECT_NEAR(now.rotation, pose.rotation, 0.01f) << tile;
            EXPECT_NEAR(now.innerRotation, pose.innerRotation, 0.01f) << tile;
        }
        EXPECT_EQ(after.hands, before.hands);
        EXPECT_EQ(after.scores, before.scores);
    }

    // The table as the server holds it: every laid tile shown once, every hand its size.
    void ExpectServersTable() {
        json round = Round();
        ASSERT_TRUE(round.is_object());
        TableSnapshot now = Snapshot();
        std::multiset<std::string> shown, laid;
        for (const auto& [tile, pose] : now.tiles) {
            const auto bar = tile.find('|');
            const int t = std::stoi(tile.substr(0, bar)), b = std::stoi(tile.substr(bar + 1));
            shown.insert(std::to_string(std::min(t, b)) + "|" + std::to_string(std::max(t, b)));
        }
        for (const char* line : {"horizontal", "vertical"})
            for (const auto& tile : round[line]) {
                const std::string text = tile.get<std::string>();
                const int t = text[0] - '0', b = text[2] - '0';
                // The spinner is in both lines of the server's table and one tile on the client's.
                const std::string key = std::to_string(std::min(t, b)) + "|" + std::to_string(std::max(t, b));
                if (!laid.contains(key)) laid.insert(key);
            }
        EXPECT_EQ(shown, laid);
        json seats = Room()["game"]["seats"];
        for (std::size_t seat = 0; seat < seats.size(); ++seat) {
            const int user = seats[seat].get<int>();
            if (!now.hands.contains(user)) continue;
            EXPECT_EQ(now.hands[user].size(), round["hands"][seat].size()) << "hand of " << user;
        }
    }

    Tessary::UI::UserView* SeatOf(int userId) {
        if (!Table()) return nullptr;
        for (const auto& handle : Table()->usersView)
            if (handle && handle->UserId() == userId) return handle.Get();
        return nullptr;
    }
    static bool TimerShown(Tessary::UI::UserView& seat) {
        auto* bar = seat.stepProgressView.Get();
        return bar && bar->ObjectToHide() && bar->ObjectToHide()->ActiveInHierarchy();
    }
    // The seconds the seat's timer shows: its fill of the whole it runs down from.
    static float TimerLeft(Tessary::UI::UserView& seat, float whole) {
        auto* bar = seat.stepProgressView.Get();
        return bar && bar->progressBarViewImage ? bar->progressBarViewImage->fillAmount * whole : -1.0f;
    }
    void ExpectTimer(int userId, bool red) {
        Tessary::UI::UserView* seat = SeatOf(userId);
        ASSERT_TRUE(seat);
        ASSERT_TRUE(TimerShown(*seat)) << "the active seat's timer runs";
        const json round = Round();
        EXPECT_EQ(round["isGreen"].get<bool>(), !red);
        const float left = round["remainTime"].get<float>();
        const float whole = red ? 3.0f * ACTION_TIME : ACTION_TIME;
        EXPECT_NEAR(TimerLeft(*seat, whole), left, 1.0f) << "the time left";
        const engine::Color colour = seat->stepProgressView->progressBarViewImage->color;
        const engine::Color expected = red ? engine::Color::Red() : engine::Color::Green();
        EXPECT_EQ(colour.r, expected.r);
        EXPECT_EQ(colour.g, expected.g);
    }

    // The local player's move (or its draw) right after the rebuild, by pointer; the server
    // takes it.
    void ExpectMoveAtOnce() {
        const int moves = Received("finishStep"), draws = Received("rebuy");
        ASSERT_TRUE(MoveIfMyTurn() || DrawIfMyTurn()) << "the tiles answer the pointer";
        EXPECT_TRUE(Until([&] { return Received("finishStep") > moves || Received("rebuy") > draws; }, 3s));
        Runner().RunReal(300ms);
        EXPECT_EQ(server.Count("refused"), 0) << Trace();
    }

    // Until it is the local player's turn with at least `laid` tiles on the table, moving when
    // the local turn comes early.
    bool LocalTurnAfter(int laid) {
        return Until([&] {
            if (ActiveUser() == LOCAL && StepCount() >= laid) return true;
            if (!MoveIfMyTurn()) DrawIfMyTurn();
            return false;
        }, 60s);
    }
    void SendGift(int to) {
        go->Send(RequestCode::sendGift,
                 json({{"giftId", "ID_GIFT_STAR"}, {"senderId", LOCAL}, {"receiverId", to}, {"price", 10}}).dump());
    }
};

enum class Moment { LocalTurn, LocalExtraTime, BetweenTurns, BotTurn, WithGifts };

struct ReconnectCase {
    const char* name;
    Moment moment;
};

class Reconnection : public ReconnectionEndToEnd, public testing::WithParamInterface<ReconnectCase> {};

TEST_P(Reconnection, TheRebuiltTableIsTheOneLeftAndPlayGoesOn) {
    const Moment moment = GetParam().moment;
    PlayingAgainstABot(ACTION_TIME);
    const int bot = BotId();
    ASSERT_NE(bot, 0);

    // The moment of the drop.
    ASSERT_TRUE(LocalTurnAfter(1)) << Trace();
    if (moment == Moment::LocalExtraTime) {
        const int before = SentToClient("additionTimer");
        Admin("/admin/rooms/" + roomId + "/timeout", json::object());
        ASSERT_TRUE(Until([&] { return SentToClient("additionTimer") > before; }));
    } else if (moment == Moment::BotTurn) {
        Admin("/admin/rooms/" + roomId + "/bot", {{"botId", bot}, {"command", "hold"}});
        const int moves = Received("finishStep"), draws = Received("rebuy");
        ASSERT_TRUE(Until([&] {
            if (Received("finishStep") == moves && !MoveIfMyTurn()) DrawIfMyTurn();
            return ActiveUser() == bot && Received("finishStep") > moves;
        }, 20s)) << Trace() << " draws " << Received("rebuy") - draws;
    } else if (moment == Moment::WithGifts) {
        // Two to the bot and one to the player itself: one icon each after the rebuild.
        for (int to : {bot, bot, LOCAL}) SendGift(to);
        ASSERT_TRUE(Until([&] { return SentToClient("sendGift") >= 3; }));
    }
    Settle();
    ExpectServersTable();
    TableSnapshot before = Snapshot();
    ASSERT_FALSE(before.tiles.empty());

    if (moment == Moment::BetweenTurns) {
        // The drop comes right after the player's move, before the next turn starts.
        server.UpdateKnobs([](testserver::Knobs& k) { k.game.turnGapMs = 5000; });
        const int sent = SentToClient("finishStep");
        ASSERT_TRUE(MoveIfMyTurn()) << "the deal gives the player a tile to lay";
        ASSERT_TRUE(Until([&] { return SentToClient("finishStep") > sent; }));
        Settle();
        before = Snapshot();
        ASSERT_TRUE(Round()["betweenTurns"].get<bool>());
    }

    ASSERT_TRUE(DroppedAndRebuilt()) << Trace();
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
    EXPECT_FALSE(Table()->IsSpectator());
    TableSnapshot after = Snapshot();
    ExpectSameTable(before, after);
    ExpectServersTable();

    switch (moment) {
        case Moment::LocalTurn:
        case Moment::WithGifts:
            ExpectTimer(LOCAL, false);
            ExpectMoveAtOnce();
            break;
        case Moment::LocalExtraTime:
            ExpectTimer(LOCAL, true);
            ExpectMoveAtOnce();
            break;
        case Moment::BetweenTurns: {
            for (const auto& seat : Table()->usersView) {
                if (seat) {
                    EXPECT_FALSE(TimerShown(*seat)) << "no timer until the next turn starts";
                }
            }
            EXPECT_EQ(Table()->ActionTimeLeft(), static_cast<float>(ACTION_TIME));
            // The gap's end at once: the next turn's timer runs.
            server.UpdateKnobs([](testserver::Knobs& k) { k.game.turnGapMs = 0; });
            const int starts = SentToClient("startStep");
            Admin("/admin/rooms/" + roomId + "/timeout", json::object());
            ASSERT_TRUE(Until([&] { return SentToClient("startStep") > starts; }, 10s));
            const int next = ActiveUser();
            ASSERT_TRUE(Until([&] { return SeatOf(next) && TimerShown(*SeatOf(next)); }, 3s)) << "the next turn's timer";
            break;
        }
        case Moment::BotTurn: {
            ExpectTimer(bot, false);
            EXPECT_FALSE(SeatOf(LOCAL)->StepInProgress);
            // The bot's move after the rebuild lands once, its hand one less (or more after a draw).
            const int sent = SentToClient("finishStep");
            Admin("/admin/rooms/" + roomId + "/bot", {{"botId", bot}, {"command", "release"}});
            ASSERT_TRUE(Until([&] { return SentToClient("finishStep") > sent; }));
            Settle();
            ExpectServersTable();
            EXPECT_GT(Snapshot().tiles.size(), after.tiles.size()) << "the bot's new tile is on the table";
            break;
        }
    }
    if (moment == Moment::WithGifts) {
        EXPECT_EQ(after.gifts[bot], 1) << "one icon per receiver";
        EXPECT_EQ(after.gifts[LOCAL], 1);
        EXPECT_GE(before.gifts[bot], 1);
    }
    EXPECT_EQ(server.Count("reload-burst"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

INSTANTIATE_TEST_SUITE_P(Moments, Reconnection,
                         testing::Values(ReconnectCase{"DuringTheLocalTurn", Moment::LocalTurn},
                                         ReconnectCase{"InTheLocalExtraTime", Moment::LocalExtraTime},
                                         ReconnectCase{"BetweenTurns", Moment::BetweenTurns},
                                         ReconnectCase{"DuringTheBotsTurn", Moment::BotTurn},
                                         ReconnectCase{"WithGifts", Moment::WithGifts}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReconnectionEndToEnd, AsASpectatorTheRebuiltTableIsTheOneLeftAndGameOverShowsTheSpectatorsPanel) {
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.targetScore = 8; });
    const json made = Admin("/admin/rooms", {{"gameType", "DOMINO101"}, {"usersAmount", 2}, {"bots", 2},
                                             {"botManager", true}, {"actionTime", ACTION_TIME}, {"password", "454545"}});
    roomId = made["id"];
    std::vector<int> bots = made["bots"];
    ASSERT_EQ(bots.size(), 2u);
    ASSERT_TRUE(Until([&] { return StepCount() >= 2; }, 20s)) << server.Games().RoomsState();
    // The player watches the bots' running round.
    manager->PrivateRoom = true;
    go->Send(RequestCode::joinRoom, testsupport::JoinJson(false, false, true, "101", 0, 0, "454545"));
    ASSERT_TRUE(Until([this] { return server.Games().RoomOf(LOCAL) == roomId; }));
    Scenes().LoadScene("Game");
    ASSERT_TRUE(Until([this] { return Table() && Table()->TableView() && SentToClient("gameProgress") >= 1; }, 20s));
    for (int bot : bots) Admin("/admin/rooms/" + roomId + "/bot", {{"botId", bot}, {"command", "hold"}});
    Settle();
    ExpectServersTable();
    ASSERT_TRUE(Table()->IsSpectator());
    const int laid = StepCount();
    TableSnapshot before = Snapshot();
    ASSERT_FALSE(before.tiles.empty());

    ASSERT_TRUE(DroppedAndRebuilt()) << Trace();
    EXPECT_TRUE(Table()->IsSpectator()) << "not among the seated players";
    // A watcher's rebuilt hands are dealt again.
    Settle();
    ExpectSameTable(before, Snapshot());
    ExpectServersTable();
    EXPECT_EQ(StepCount(), laid);
    ExpectTimer(ActiveUser(), false);

    // The bots play the game out; the watcher's results are a spectator's.
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.botDelayMs = 30; });
    for (int bot : bots) Admin("/admin/rooms/" + roomId + "/bot", {{"botId", bot}, {"command", "release"}});
    auto* panel = Table()->gameOverView.Get();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Until([&] { return panel->ObjectToHide() && panel->ObjectToHide()->ActiveInHierarchy(); }, 60s))
        << server.Games().RoomsState();
    EXPECT_EQ(panel->gameOverText->GetText(), Tessary::UI::GameOverView::SPECTATOR_HEADER);
    EXPECT_FALSE(panel->privateRematchButton->interactable);
    EXPECT_TRUE(panel->mainMenuButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(panel->gameSettingsButton->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(panel->rematchButton->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(server.Count("reload-burst"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty()) << log.At(engine::LogLevel::Error).front();
}

}  // namespace

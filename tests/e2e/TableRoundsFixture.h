#pragma once

#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/Tile.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "tests/e2e/StartUpFixture.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/game/Room.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/HandView.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/UserView.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

// What the local player does on one of its turns, in place of a plain move.
enum class TurnPlan {
    Move,            // touch a hand tile, then its ghost
    Drag,            // drag a hand tile onto its ghost
    OpenStackFirst,  // open the boneyard by its button (holding a playable tile), draw, then move
    ExtraTime,       // let the move time run out (the server's timer fired), then move in extra time
    TimeOut,         // touch a tile (ghosts up), then let the server move for the player
};

// The whole client against the test server's bots at a table, over TLS on loopback: start-up,
// the menu or a join by password, then rounds in which the local player is driven at its turns
// by pointer input (or the table's own operations where a test says so). After every message the
// client handled the fixture checks its mirror: lines against the moves the server sent, and,
// whenever the server is at rest and the client has read all it sent, lines, hands, scores and
// the active seat against the server's own state of the room.
class TableRoundsFixture : public StartUpFixture {
protected:
    TableRoundsFixture() {
        server.UpdateKnobs([](testserver::Knobs& k) {
            k.game.botDelayMs = 120;
            k.game.passDelayMs = 150;
            k.game.botFillSeconds = 1;
            k.game.confirmSeconds = 60;
            k.game.roundOverPauseMs = 600;
            k.game.gameOverPauseMs = 600;
            k.game.noTablePauseMs = 200;
        });
        StartClient();
        reached = RunUntil([&] { return InMainMenu() && MenuReady(); }) && server.WaitFor("in", "balanceRequest");
        if (reached) server.Accounts().SetCoins(Local(), 10000);
    }

    using Prototype = Tessary::Gameplay::Prototype;
    using Tile = Server::Data::Tile;
    using GameSide = Tessary::Gameplay::GameSide;

    int Local() { return Service<Tessary::Application::ApplicationManager>()->PlayerAccount()->PlayerId(); }
    static Prototype* Table() { return Prototype::prototype().Get(); }
    bool InGame() { return Scenes().ActiveSceneName() == "Game" && Table(); }

    bool MenuReady() {
        auto* overlay = Service<Tessary::Application::SceneLoadingView>();
        return MenuAt("MainMenu/MenuButtons/Multiplayer") && overlay && !overlay->GetGameObject().ActiveSelf();
    }
    static engine::GameObject* MenuAt(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    // A touch at the middle of the object, then a few frames.
    void TapObject(engine::GameObject& o) {
        Frame();
        engine::SimulatedInput::ClickOn(o);
        Frame();
        Frame();
    }
    void TapMenu(const std::string& path) {
        engine::GameObject* o = MenuAt(path);
        ASSERT_NE(o, nullptr) << path;
        TapObject(*o);
    }

    // One frame of 1/50 s of game time, with a little real time for the network, and the checks
    // of the messages it handled.
    void Frame(double seconds = 0.02) {
        Watch();
        Engine().Step(seconds);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        AfterFrame();
    }
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
        }
        return true;
    }
    void RunFor(double gameSeconds) {
        for (double t = 0; t < gameSeconds; t += 0.02) Frame();
    }

    // Joins a single-player room from the menu ("GameTypeOptions/OptionN", "PlayersOptions/OptionM")
    // and, before the table first asks for the game, lets `beforeTable` script the room.
    void JoinSinglePlayer(int gameSlot, int playersSlot,
                          const std::function<void(testserver::game::Room&)>& beforeTable = nullptr) {
        const std::string sp = "Panels/SingleplayerSettings/Card/OptionsBackground/";
        TapMenu("MainMenu/MenuButtons/Singleplayer");
        TapMenu(sp + "GameTypeOptions/Option" + std::to_string(gameSlot));
        TapMenu(sp + "PlayersOptions/Option" + std::to_string(playersSlot));
        // The table asks for the game only once its scene is up; the engine waits meanwhile.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (server.Games().RoomOf(Local()).empty() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        roomId = server.Games().RoomOf(Local());
        ASSERT_FALSE(roomId.empty()) << server.RecordJson();
        if (beforeTable) WithRoom(beforeTable);
        ASSERT_TRUE(Until([&] { return InGame(); }));
    }

    void WithRoom(const std::function<void(testserver::game::Room&)>& use) {
        server.Games().Run([&](testserver::game::GameEngine& e) {
            if (auto* room = e.Rooms().Find(roomId)) use(*room);
        });
    }
    // The room's state without its clocks.
    nlohmann::json RestState() {
        auto state = RoomState();
        if (state.contains("pending")) state["pending"].erase("remainTime");
        if (state.contains("game") && state["game"].contains("round")) state["game"]["round"].erase("remainTime");
        return state;
    }
    nlohmann::json RoomState() {
        auto state = server.Games().RoomState(roomId);
        return state ? nlohmann::json::parse(*state) : nlohmann::json();
    }

    // --- the client's view --------------------------------------------------------------------

    static std::string Text(const Tile& t) { return std::to_string(t.T) + "|" + std::to_string(t.B); }
    static std::string Line(const Tessary::Gameplay::TileList& line) {
        std::string out;
        if (line)
            for (const auto& t : *line) out += (out.empty() ? "" : " ") + (t ? Text(*t) : std::string("null"));
        return out;
    }
    static std::string Joined(const nlohmann::json& tiles) {
        std::string out;
        for (const auto& t : tiles) out += (out.empty() ? "" : " ") + t.get<std::string>();
        return out;
    }
    // A hand as its tiles sorted either way round ("1|2" and "2|1" alike).
    template <typename Tiles>
    static std::vector<std::string> Sorted(const Tiles& tiles) {
        std::vector<std::string> out;
        for (const auto& t : tiles) out.push_back(t);
        for (auto& s : out)
            if (s[0] > s[2]) std::swap(s[0], s[2]);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::shared_ptr<Server::Data::Player> PlayerOf(int id) const {
        if (!Table() || !Table()->Users()) return nullptr;
        for (const auto& p : *Table()->Users())
            if (p && p->user && p->user->id == id) return p;
        return nullptr;
    }
    std::vector<std::string> ClientHand(int id) const {
        std::vector<std::string> out;
        auto p = PlayerOf(id);
        if (p && p->hand && p->hand->tiles)
            for (const auto& t : *p->hand->tiles) out.push_back(Text(*t));
        return Sorted(out);
    }
    int ActiveId() const {
        auto a = Table() ? Table()->ActiveUser() : nullptr;
        return a && a->user ? a->user->id : 0;
    }
    std::vector<Tessary::UI::TileView*> Ghosts() const {
        std::vector<Tessary::UI::TileView*> out;
        auto* line = Table() ? Table()->TableView().Get() : nullptr;
        if (!line) return out;
        for (const auto& v : line->ActiveTiles())
            if (v && v->GetIsPossibleInstallationLocation() && v->GetGameObject().ActiveInHierarchy())
                out.push_back(v.Get());
        return out;
    }
    // The local hand's view of `tile` once it sits in its row (not while it flies in).
    Tessary::UI::TileView* HandTile(const Tile& tile) const {
        auto* hand = Table()->usersView[0]->HandView();
        for (const auto& view : hand->tiles)
            if (view && view->Tile() && *view->Tile() == tile && view->GetGameObject().ActiveInHierarchy() &&
                view->GetGameObject().Parent() == hand->GetgridLayoutGroup())
                return view.Get();
        return nullptr;
    }
    // Whether every tile of the local hand sits in its row.
    bool HandSettled() const {
        auto* hand = Table()->usersView[0]->HandView();
        for (const auto& view : hand->tiles)
            if (view && view->GetGameObject().ActiveInHierarchy() && view->GetGameObject().Parent() != hand->GetgridLayoutGroup())
                return false;
        return true;
    }
    bool LocalTurnOpen() const {
        return Table() && ActiveId() == localId && !Table()->IsBlocked() && turnOpen && Table()->TableView();
    }

    // --- checks after every message -----------------------------------------------------------

    struct Seen {
        std::string action;
        std::string data;
    };

    void Watch() {
        auto server = Service<Tessary::Server::ServerBase>();
        if (!server || listened == server) return;
        listened = server;
        listener = server->MessageGot.Add([this](const std::string& a, const std::string& d) { seen.push_back({a, d}); });
    }

    void AfterFrame() {
        while (!seen.empty()) {
            Seen m = seen.front();
            seen.pop_front();
            joined = joined || m.action == "userJoinedRoom";
            handled += joined;
            OnHandled(m);
        }
        if (Table() && handled != comparedAt && ++sinceCompare >= 5) {
            sinceCompare = 0;
            CompareAtRest();
        }
    }

    // The mirror's lines after each move against the moves the server sent (a test may watch
    // more, calling this first).
    virtual void OnHandled(const Seen& m) {
        actions.push_back(m.action);
        if (m.action == "error") ADD_FAILURE() << "the server answered error: " << m.data;
        if (m.action == "gameStart") {
            lines = {{}, {}};
            turnOpen = false;
            localId = Local();
        }
        auto j = nlohmann::json::parse(m.data.empty() ? "null" : m.data, nullptr, false);
        if (m.action == "startStep" && j.is_object()) {
            turnOpen = true;
            drewLastTile = false;
            lastStart = j;
            if (j["playerId"] == localId) ++localTurns;
        }
        if (m.action == "rebuy" && j.is_object()) {
            lastStart["exposed"] = j["exposed"], lastStart["extra"] = j["extra"];
            drewLastTile = j["playerId"] == localId && j["extra"] == 0 && !j["tiles"].empty();
        }
        if (m.action == "additionTimer") ++extraTimes;
        if (m.action == "passed") ++passes;
        if (m.action == "roundOver") ++roundsOver, turnOpen = false;
        if (m.action == "finishStep" && j.is_object()) {
            turnOpen = false;
            std::string side = j["side"];
            if (!j["vertical"].is_null()) {
                std::string spinner = std::to_string(j["vertical"]["T"].get<int>()) + "|" +
                                      std::to_string(j["vertical"]["B"].get<int>());
                if (std::find(lines[1].begin(), lines[1].end(), spinner) == lines[1].end()) lines[1].push_back(spinner);
            }
            if (side != "N" && j["tile"].is_object()) {
                std::string tile = std::to_string(j["tile"]["T"].get<int>()) + "|" + std::to_string(j["tile"]["B"].get<int>());
                if (side == "L") lines[0].insert(lines[0].begin(), tile);
                else if (side == "T") lines[1].insert(lines[1].begin(), tile);
                else if (side == "B") lines[1].push_back(tile);
                else lines[0].push_back(tile);
                if (side == "T" || side == "B") ++armMoves[side];
            }
            if (j["playerId"] == localId && side != "N") ++localMoves;
            ASSERT_TRUE(Table());
            EXPECT_EQ(Line(Table()->TableHorizontalTiles()), Join(lines[0])) << "after finishStep " << m.data;
            EXPECT_EQ(Line(Table()->TableVerticalTiles()), Join(lines[1])) << "after finishStep " << m.data;
        }
    }
    static std::string Join(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
        return out;
    }

    // Compares the mirror with the room's state when the server is at rest and the client has
    // read everything it sent.
    void CompareAtRest() {
        if (roomId.empty() || !Table() || !Table()->TableView() || !turnOpen) return;
        if (SentSinceJoin() != handled) return;
        auto first = RestState();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        auto second = RestState();
        if (first != second || SentSinceJoin() != handled) return;
        const auto& game = first["game"];
        if (!game.contains("round") || game["round"]["ended"] != "no") return;
        const auto& round = game["round"];
        ++comparisons;
        comparedAt = handled;
        EXPECT_EQ(Line(Table()->TableHorizontalTiles()), Joined(round["horizontal"])) << first.dump();
        EXPECT_EQ(Line(Table()->TableVerticalTiles()), Joined(round["vertical"])) << first.dump();
        EXPECT_EQ(ActiveId(), round["activeUser"].get<int>()) << first.dump();
        const auto& seats = game["seats"];
        std::set<int> teamsScored;
        for (std::size_t s = 0; s < seats.size(); ++s) {
            int id = seats[s];
            EXPECT_EQ(ClientHand(id), Sorted(round["hands"][s].get<std::vector<std::string>>())) << "hand of " << id;
        }
        // A team's score lives on its first player in the client's seat order (partners carry one
        // score on the server); without teams each player's own.
        for (const auto& p : *Table()->Users()) {
            if (seats.size() == 4 && !teamsScored.insert(p->team).second) continue;
            std::size_t s = 0;
            while (s < seats.size() && seats[s] != p->user->id) ++s;
            ASSERT_LT(s, seats.size());
            EXPECT_EQ(p->score, game["scores"][s].get<int>()) << "score of " << p->user->id << " " << first.dump();
        }
    }

    // --- the local player ---------------------------------------------------------------------

    // The exposed entries the local hand can play now, the vertical ends first.
    std::vector<std::pair<std::shared_ptr<Tile>, GameSide>> Playable() const {
        std::vector<std::pair<std::shared_ptr<Tile>, GameSide>> out;
        const auto& exposed = Prototype::ExposedValues();
        if (!exposed) return out;
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& e : *exposed) {
                bool vertical = e->side == GameSide::T || e->side == GameSide::B;
                if ((pass == 0) != vertical) continue;
                if (HandTile(*e)) out.emplace_back(e, e->side);
            }
        return out;
    }

    // Plays the local turn by `plan` (a pointer touch on the hand tile, then on its ghost).
    // False when the turn could not be played that way.
    bool PlayTurn(TurnPlan plan) {
        if (plan == TurnPlan::OpenStackFirst) {
            engine::GameObject* plate = engine::GameObject::Find("StockView");
            if (!plate) return false;
            TapObject(*plate->FindChild("Stock/Plate"));
            RunFor(1.0);
            auto* stack = Table()->dominosStack.Get();
            if (!stack->IsActive() || stack->dominos.empty()) return false;
            ++stacksByHand;
            std::size_t before = ClientHand(localId).size();
            TapObject(stack->dominos.front()->GetGameObject());
            if (!Until([&] { return ClientHand(localId).size() > before; }, std::chrono::seconds(5))) return false;
            RunFor(1.5);
            // Holding a playable tile, the player may close the boneyard by its button.
            engine::GameObject* close = stack->GetGameObject().FindChild("Panel/Content/Close");
            if (!close) return Fail("no close button on the boneyard");
            TapObject(*close);
            RunFor(1.0);
            if (stack->IsActive()) return Fail("the boneyard stayed open");
            if (!LocalTurnOpen()) return true;
            plan = TurnPlan::Move;
        }
        if (plan == TurnPlan::ExtraTime) {
            int before = extraTimes;
            WithRoom([](testserver::game::Room& r) { r.FireTimer(); });
            if (!Until([&] { return extraTimes > before; }, std::chrono::seconds(5))) return false;
            ++movesInExtraTime;
            plan = TurnPlan::Move;
        }
        auto playable = Playable();
        if (playable.empty()) return Fail("nothing playable");
        auto [tile, side] = playable.front();
        auto* view = HandTile(*tile);
        if (plan == TurnPlan::TimeOut) {
            TapObject(view->GetGameObject());
            if (Ghosts().empty()) return false;
            int moves = static_cast<int>(std::count(actions.begin(), actions.end(), "finishStep"));
            // The move time, then the extra time, run out: the server moves for the player.
            for (int i = 0; i < 3 && std::count(actions.begin(), actions.end(), "finishStep") == moves; ++i) {
                WithRoom([](testserver::game::Room& r) { r.FireTimer(); });
                Until([&] { return std::count(actions.begin(), actions.end(), "finishStep") > moves; },
                      std::chrono::seconds(2));
            }
            ++timeOuts;
            timedOut = true;
            return true;
        }
        if (plan == TurnPlan::Drag) {
            glm::vec2 from = engine::SimulatedInput::CenterOf(view->GetGameObject());
            engine::SimulatedInput::PointerDown(from);
            Frame();
            engine::SimulatedInput::PointerMove(from + glm::vec2(0, 30));
            // The ghosts take their places on the table while the tile is held.
            RunFor(0.4);
            auto* ghost = GhostAt(side);
            if (!ghost) {
                engine::SimulatedInput::PointerUp(from);
                Frame();
                return false;
            }
            glm::vec2 to = engine::SimulatedInput::CenterOf(ghost->GetGameObject());
            for (int i = 1; i <= 6; ++i) {
                engine::SimulatedInput::PointerMove(from + (to - from) * (static_cast<float>(i) / 6.0f));
                Frame();
            }
            engine::SimulatedInput::PointerUp(to);
            Frame();
            Frame();
            Frame();
            ++drags;
        } else {
            TapObject(view->GetGameObject());
            // A touch on a hand tile sends an open boneyard away; it slides off the ghosts first.
            Until([&] { return !Table()->dominosStack->IsActive(); }, std::chrono::seconds(2));
            auto* ghost = GhostAt(side);
            if (!ghost)
                return Fail("no ghost at " + Common::Serialization::EnumToString(side) + " for " + Text(*tile) + " (" +
                            std::to_string(Ghosts().size()) + " ghosts)");
            TapObject(ghost->GetGameObject());
        }
        ++movesSent;
        return Until([&] { return Of("in", "finishStep").size() >= static_cast<std::size_t>(movesSent); },
                     std::chrono::seconds(2)) ||
               Fail("the move was not sent");
    }
    bool Fail(const std::string& why) {
        failure = why;
        return false;
    }
    Tessary::UI::TileView* GhostAt(GameSide side) const {
        for (auto* g : Ghosts())
            if (g->Tile() && g->Tile()->side == side) return g;
        auto ghosts = Ghosts();
        return ghosts.size() == 1 ? ghosts.front() : nullptr;
    }

    // Plays until `done`: at each local turn the next plan of `plans` that fits the turn (or a
    // plain move), a self-opened boneyard drawn from by a touch on its first tile.
    bool Play(const std::function<bool()>& done, std::vector<TurnPlan> plans = {},
              std::chrono::milliseconds timeout = std::chrono::seconds(90)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frame();
            if (!LocalTurnOpen()) continue;
            // Let the turn's views settle: dealt and drawn tiles land, the boneyard slides in.
            RunFor(0.6);
            Until([&] { return !LocalTurnOpen() || HandSettled(); }, std::chrono::seconds(10));
            RunFor(0.5);
            if (!LocalTurnOpen()) continue;
            if (timedOut) {
                EXPECT_TRUE(Ghosts().empty()) << "a turn ended by a time-out left a ghost";
                timedOut = false;
            }
            auto* stack = Table()->dominosStack.Get();
            if (stack->IsActive() && Playable().empty()) {
                ++stacksBySelf;
                std::size_t before = ClientHand(localId).size();
                TapObject(stack->dominos.front()->GetGameObject());
                Until([&] { return ClientHand(localId).size() > before || !LocalTurnOpen(); }, std::chrono::seconds(5));
                RunFor(1.5);
                continue;
            }
            if (Playable().empty() && drewLastTile) {
                // The boneyard's last tile did not fit: the server passes for the player only once
                // its clock runs out, so the clock runs out now.
                drewLastTile = false;
                for (int i = 0; i < 2 && LocalTurnOpen(); ++i) {
                    WithRoom([](testserver::game::Room& r) { r.FireTimer(); });
                    RunFor(0.3);
                }
                continue;
            }
            if (Playable().empty()) {
                continue;  // nothing to play or draw: the server passes
            }
            TurnPlan plan = TurnPlan::Move;
            int extra = lastStart.value("extra", 0);
            for (auto it = plans.begin(); it != plans.end(); ++it) {
                if (*it == TurnPlan::OpenStackFirst && extra < 1) continue;
                plan = *it;
                plans.erase(it);
                break;
            }
            if (!PlayTurn(plan)) {
                ADD_FAILURE() << "the local turn could not be played (" << failure << "): " << lastStart.dump();
                return false;
            }
        }
        return true;
    }

    // --- what the record shows ----------------------------------------------------------------

    std::vector<testserver::RecordEntry> Of(const std::string& kind, const std::string& action) const {
        std::vector<testserver::RecordEntry> out;
        for (const auto& e : server.Record())
            if (e.kind == kind && (action.empty() || e.action == action)) out.push_back(e);
        return out;
    }
    // Envelopes to the client from its join on (the client counts its own from the same one).
    int SentSinceJoin() const {
        int n = 0;
        bool joined = false;
        for (const auto& e : server.Record()) {
            if (e.kind != "out") continue;
            joined = joined || e.action == "userJoinedRoom";
            n += joined;
        }
        return n;
    }
    // Every finishStep the client sent was legal and taken once (echoed, never refused nor
    // answered with error); no reload burst; no error line.
    void ExpectACleanRecord() {
        auto sent = Of("in", "finishStep");
        EXPECT_EQ(static_cast<int>(sent.size()), movesSent) << "one request per move";
        EXPECT_EQ(localMoves, movesSent + timeOuts) << "each echoed (and the server's own on a time-out)";
        for (const auto& e : Of("refused", "")) ADD_FAILURE() << "refused " << e.action << " " << e.data << ": " << e.note;
        EXPECT_TRUE(Of("out", "error").empty());
        EXPECT_TRUE(Of("reload-burst", "").empty());
        EXPECT_EQ(log.Errors(), 0);
        for (const auto& line : log.At(engine::LogLevel::Error)) ADD_FAILURE() << line;
        EXPECT_GT(comparisons, 0) << "the mirror was compared with the server's state";
    }

    bool reached = false;
    std::string roomId;
    int localId = 0;
    Tessary::Server::ServerBase* listened = nullptr;  // compared only
    engine::ScopedConnection listener;
    std::deque<Seen> seen;
    std::vector<std::string> actions;
    std::vector<std::vector<std::string>> lines{{}, {}};
    nlohmann::json lastStart;
    bool turnOpen = false;
    bool timedOut = false;
    bool drewLastTile = false;  // the local player drew the boneyard's last tile this turn
    std::string failure;
    int handled = 0;
    bool joined = false;
    int sinceCompare = 0;
    int comparedAt = -1;  // `handled` at the last comparison: nothing new, nothing to compare
    int comparisons = 0;
    int localTurns = 0, localMoves = 0, movesSent = 0, drags = 0, extraTimes = 0, passes = 0, roundsOver = 0;
    int stacksBySelf = 0, stacksByHand = 0, movesInExtraTime = 0, timeOuts = 0;
    std::map<std::string, int> armMoves;
};

}  // namespace testsupport

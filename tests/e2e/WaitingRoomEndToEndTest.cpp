// The waiting room against the test server over TLS: the local player (the client itself, its
// game scene headless in this process) and three players on wire clients of their own. The local
// player manages a private four-player room, or plays in one that another player manages; what
// each of them receives is read from the wire.
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "platform/net/TlsTrust.h"
#include "scenes/SceneRegistry.h"
#include "server/account/ApplicationManager.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/ConfirmRoundData.h"
#include "server/data/JoinRoomData.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/RoomManagmentData.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/transports/WebSocketNative.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WireClient.h"
#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/TestServer.h"
#include "tools/testserver/src/game/Lobby.h"
#include "tools/testserver/src/game/Room.h"
#include "ui/table/UserView.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/ActionTimeView.h"
#include "ui/table/room/BetAmountView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomManagmentView.h"
#include "ui/table/room/SpecialRulesView.h"
#include "ui/table/seating/Draggable.h"
#include "ui/table/seating/DropZone.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Common::Serialization::JsonSerializer;
using Container::ContainerManager;
using nlohmann::json;
using Tessary::Gameplay::Prototype;
using Tessary::Server::RequestCode;
using testsupport::WireClient;

// The id picks out the local player's sockets in the server's record, so it must differ from the
// wire clients' ids 11, 12 and 13.
constexpr int ME = 7;
// Creating and joining requests both carry it, through JoinText().
constexpr const char* PASSWORD = "246810";

// The actions of the server's messages to the local client, in the order they came.
class ReceivedActions {
public:
    // The handler captures `this`, so the object must not move; the fixture holds it through a
    // unique_ptr. Only the action's name is kept, the data is dropped.
    explicit ReceivedActions(Tessary::Server::ServerBase& server) {
        listening = server.MessageGot.Add([this](const std::string& action, const std::string&) { actions.push_back(action); });
    }

    std::vector<std::string> actions;

private:
    // Declared after `actions`, it is destroyed first, so the subscription ends before the list it
    // writes to.
    engine::ScopedConnection listening;
};

// The fixture runs the client and the server in one process and looks at the room from three
// sides: the local table through Table(), Room() and the path helpers, the wire clients through
// Last() and EveryClientSees(), and the server through its message record. Waiting goes through
// Until(), which keeps client frames running. The helpers are void functions when they use ASSERT,
// and a failed ASSERT leaves just the helper, not the test that called it.
class WaitingRoomEndToEnd : public testsupport::EngineFixture {
protected:
    WaitingRoomEndToEnd() {
        // The knobs are set before the server starts. The confirmation time of 3 s is what the
        // timer checks rest on: a fresh request shows 1 to 3 seconds, and the waits for its end
        // allow 6 s.
        server.UpdateKnobs([](testserver::Knobs& k) {
            k.game.fast = true;
            k.game.confirmSeconds = 3;
            k.game.roundOverPauseMs = 100;
            k.game.gameOverPauseMs = 100;
            k.game.noTablePauseMs = 50;
        });
        server.Start();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        server.Accounts().Ensure(ME, "Tester");
        server.Accounts().SetCoins(ME, 2500);
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        auto account = manager->PlayerAccount();
        // The account is filled in directly and given a token issued by the server, which takes
        // the place of signing in through the menu.
        account->Authenticated = true;
        account->SetPlayerId(ME);
        account->SetPlayerName("Tester");
        account->Token = server.IssueToken(ME);
        manager->IsMultiplayer = true;
        manager->PrivateRoom = true;
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        ContainerManager::Add<Tessary::Localization::LocalizationManager>(std::make_shared<Tessary::Localization::LocalizationManager>());
        Tessary::Server::GoConnector::IP() = server.TlsAddress();
        Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
        go = std::make_shared<Tessary::Server::GoServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(go);
        go->Connect();
        // A constructor cannot use ASSERT, which returns from the function, so a failed connection
        // is noted here and the setup goes on.
        EXPECT_TRUE(Until([this] { return go->IsConnected(); }));
        // Listening starts once the connection stands, so actions that came while connecting are
        // not in the list.
        received = std::make_unique<ReceivedActions>(*go);
        // The scenes have to be registered before LocalJoins() loads "Game" and the destructor
        // loads "MainMenu".
        scenes::RegisterScenes(Scenes());
    }
    ~WaitingRoomEndToEnd() override {
        // Leaving the game scene comes first, with a frame to carry it out, while the connection
        // and the container's services still exist for the table. The listener goes before the
        // connection is closed, and the wire clients before the server stops.
        Scenes().LoadScene("MainMenu");
        Runner().Step();
        received.reset();
        go->Disconnect();
        clients.clear();
        ContainerManager::Clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
        engine::Screen::SetSize(1920, 1080);
    }

    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
        // The result is false when the time runs out; nothing fails here, so each caller has to
        // check it or knowingly ignore it.
        return Runner().RunUntilReal(done, timeout);
    }
    // Real time passes with the client running.
    void Wait(std::chrono::milliseconds time) {
        auto end = std::chrono::steady_clock::now() + time;
        // The condition is the clock itself, and the extra second keeps the timeout from ending
        // the wait first: Wait(300ms) is done at 300 ms with a limit of 1300 ms.
        Until([&] { return std::chrono::steady_clock::now() >= end; }, time + 1s);
    }

    // A wire client of account `id`, named and funded as given.
    WireClient& Connect(int id, const std::string& name, int coins = 1000) {
        server.Accounts().Ensure(id, name);
        server.Accounts().SetCoins(id, coins);
        // The vector owns the clients through pointers, so the references handed out, and `anna`,
        // `boris` and `clara` made from them, stay valid as it grows. They end with
        // clients.clear() in the destructor.
        clients.push_back(std::make_unique<WireClient>(server.TlsAddress(), server.IssueToken(id)));
        EXPECT_TRUE(clients.back()->Open());
        return *clients.back();
    }
    static std::string JoinText(bool create, const std::string& password) {
        Server::Data::JoinRoomData join;
        join.forceCreate = create;
        join.user = std::make_shared<Server::Data::User>();
        // A filler: the names the room shows later, such as Anna and Tester, are those of the
        // server's accounts.
        join.user->userName = "x";
        join.room = std::make_shared<Server::Data::RoomData>();
        join.room->gameType = "DOMINO101";
        join.room->isMultiplayer = true;
        // The creator fixes four seats and a bet of 100; a joiner sends 0 for both. Game type,
        // move time and password are the same in either case.
        join.room->usersAmount = create ? 4 : 0;
        join.room->bet = create ? 100 : 0;
        join.room->actionTime = 30;
        join.room->password = password;
        return JsonSerializer::Serialize(join);
    }
    void Join(WireClient& client, bool create = false) {
        // The mark is taken before sending, so that a message from earlier cannot satisfy the
        // waits below.
        std::size_t from = client.Count();
        client.Send("joinRoom", JoinText(create, PASSWORD));
        ASSERT_TRUE(client.WaitFor("userJoinedRoom", 10s, from));
        // The wire client has no scene, so it asks for the game's progress itself, and counts as
        // joined when gamePrestart answers.
        client.Send("gameProgress");
        ASSERT_TRUE(client.WaitFor("gamePrestart", 10s, from));
    }
    // The local player joins (or creates) the room and opens its table.
    void LocalJoins(bool create) {
        // The request goes straight through the connection, past the menu. The scene is loaded
        // after the join is confirmed, and the table is ready once gamePrestart has come and the
        // room view holds its data.
        go->Send(RequestCode::joinRoom, JoinText(create, PASSWORD));
        ASSERT_TRUE(Until([this] { return Seen("userJoinedRoom"); }));
        Scenes().LoadScene("Game");
        ASSERT_TRUE(Until([this] { return Seen("gamePrestart") && Room() && Room()->Data(); }));
    }
    // The local player's room with three clients in it (each joined and in its game scene).
    void ManagedRoom() {
        anna = &Connect(11, "Anna");
        boris = &Connect(12, "Boris");
        clara = &Connect(13, "Clara");
        // Creating the room makes the local player its manager. The others join one at a time in a
        // fixed order, and the tests rely on the seating that follows from it.
        LocalJoins(true);
        for (WireClient* client : {anna, boris, clara}) Join(*client);
        Settle(4);
    }
    // Waits until the local room holds `players` and no update has come for a while.
    void Settle(std::size_t players) {
        ASSERT_TRUE(Until([&] { return Room()->Data() && Room()->Data()->players->size() == players; }));
        // Starting at -1 forces at least one pass. With 5 updates sent, the loop stores 5 and
        // waits 300 ms; if 7 are counted then, it stores 7 and waits again, ending after a pause
        // in which the count stood still. Without this, a late update from a join could be taken
        // for the effect of a test's first step.
        int count = -1;
        while (count != server.Count("out", "gamePrestartUpdate")) {
            count = server.Count("out", "gamePrestartUpdate");
            Wait(300ms);
        }
    }
    bool Seen(const std::string& action) const {
        // The list is not cleared during a test, so this stays true from the first such action on.
        // It cannot be used to wait for a second one; counts or the panels' state serve for that.
        return std::find(received->actions.begin(), received->actions.end(), action) != received->actions.end();
    }

    // The table is looked up on every call and may be null, before the game scene is loaded or
    // while it reloads. Room() passes that null on, so code that spans a reload must not keep an
    // old pointer.
    Prototype* Table() const { return Prototype::prototype().Get(); }
    Tessary::UI::PrebattleView* Room() const { return Table() ? Table()->prebattleView.Get() : nullptr; }
    static engine::GameObject* At(const std::string& path) {
        // Paths start below the canvas. A missing canvas and a missing child both give null.
        engine::GameObject* root = engine::GameObject::Find("GameCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static std::string Part(const std::string& rest) { return "Panels/WaitingRoom/Panel/Card/" + rest; }
    static std::string TextAt(const std::string& path) {
        engine::GameObject* o = At(path);
        auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
        // A missing object or text gives a marker string, so a comparison fails with a readable
        // message instead of a crash.
        return text ? text->GetText() : "<none>";
    }
    static bool Shown(const std::string& path) {
        engine::GameObject* o = At(path);
        // False means hidden or not found, so a check that something is not shown also passes for
        // a path that does not exist.
        return o && o->ActiveInHierarchy();
    }
    void Tap(const std::string& path) {
        engine::GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        // One frame before the click lets pending changes reach the screen, and two after it let
        // the click take effect before the caller looks.
        Runner().Step();
        engine::SimulatedInput::ClickOn(*o);
        Runner().RunFrames(2);
    }
    // The card that shows user `id`.
    engine::GameObject* CardOf(int id) const {
        // Cards switched off are passed over. The caller must make sure that the room view exists.
        for (const auto& card : Room()->userViewers)
            if (card && card->GetGameObject().ActiveSelf() && card->UserId() == id) return &card->GetGameObject();
        return nullptr;
    }
    static glm::vec2 Centre(const engine::GameObject& o) { return engine::SimulatedInput::CenterOf(o); }
    // Drags the card of `id` to `to` in steps of one frame, real time passing after each, and
    // returns how many updates the server got while the card was held.
    int Drag(int id, glm::vec2 to) {
        engine::GameObject* card = CardOf(id);
        EXPECT_NE(card, nullptr) << id;
        // A missing card returns -1, which cannot be mistaken for the 0 of a drag that sent
        // nothing.
        if (!card) return -1;
        int before = server.Count("in", "gamePrestartUpdate");
        Runner().Step();
        glm::vec2 from = Centre(*card);
        engine::SimulatedInput::PointerDown(from);
        Runner().Step();
        for (int i = 1; i <= 6; ++i) {
            // Six equal steps: for a path of 600 pixels the pointer stops at 100, 200 and so on to
            // 600. The 40 ms after each give a message sent during the drag time to reach the
            // server and be counted.
            engine::SimulatedInput::PointerMove(from + (to - from) * (i / 6.0f));
            Runner().Step();
            Wait(40ms);
        }
        // Counted before the pointer is released, so the update caused by the drop itself is not
        // included.
        int during = server.Count("in", "gamePrestartUpdate") - before;
        engine::SimulatedInput::PointerUp(to);
        Runner().RunFrames(2);
        return during;
    }
    glm::vec2 ZoneCentre(Common::GUI::DropZone* zone) const { return Centre(zone->GetGameObject()); }
    // A card's zone is read from its parent, so this tells where the card really hangs after a
    // drop, not what the last record said.
    std::string ZoneOfCard(int id) const { return CardOf(id) ? CardOf(id)->Parent()->Name() : "<none>"; }

    // The team of `id` in a record (-1 unseated).
    static int TeamIn(const json& record, int id) {
        for (const auto& p : record["players"])
            if (p["User"]["id"] == id) return p["isSpectator"].get<bool>() ? -1 : p["team"].get<int>();
        // The player is not in the record at all, which is kept apart from -1 for one who is there
        // without a team.
        return -2;
    }
    static json Last(WireClient& client, const std::string& action) {
        auto all = client.Received();
        // The search runs from the newest message back. With none found the result is a JSON null,
        // and text that does not parse gives a discarded value, not an exception.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->action == action) return json::parse(it->data, nullptr, false);
        return nullptr;
    }
    // Waits until every client's last gamePrestartUpdate satisfies `check`.
    bool EveryClientSees(const std::function<bool(const json&)>& check) {
        // Only the newest update of each wire client counts, so states passed through on the way
        // do no harm. If that update already meets the check, the wait ends at once, so a check
        // has to describe something the step before it changed. The local client is not among
        // those asked.
        return Until([&] {
            for (WireClient* client : {anna, boris, clara}) {
                // A client that was not connected, or that a test has set to null after a kick, is
                // left out.
                if (!client) continue;
                json last = Last(*client, "gamePrestartUpdate");
                if (last.is_null() || !check(last)) return false;
            }
            return true;
        });
    }
    // The server's ids of the local client's sockets.
    std::vector<std::uint64_t> MySockets() const {
        std::vector<std::uint64_t> mine;
        // Clients are matched by account, so a second connection of the same player would be
        // included.
        for (const auto& c : server.Clients())
            if (c.userId == ME) mine.push_back(c.id);
        return mine;
    }
    bool FromMySocket(std::uint64_t client) const {
        auto mine = MySockets();
        return std::find(mine.begin(), mine.end(), client) != mine.end();
    }
    // The records the local client sent of `action`.
    std::vector<json> SentByMe(const std::string& action) const {
        std::vector<json> out;
        for (const auto& e : server.Record())
            if (e.kind == "in" && e.action == action && !e.data.empty() && FromMySocket(e.client))
                out.push_back(json::parse(e.data, nullptr, false));
        return out;
    }

    // Declared first and so destroyed last, after the server and the clients.
    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<Tessary::Server::GoServer> go;
    std::unique_ptr<ReceivedActions> received;
    std::vector<std::unique_ptr<WireClient>> clients;
    // Not owners: they point into `clients`, and are null while that player takes no part.
    WireClient* anna = nullptr;
    WireClient* boris = nullptr;
    WireClient* clara = nullptr;
};

TEST_F(WaitingRoomEndToEnd, EachFinishedDragSendsTheSeatingOnceAndEveryClientGetsIt) {
    ManagedRoom();
    // Joiners were seated in turns: Tester and Boris against Anna and Clara.
    ASSERT_EQ(ZoneOfCard(13), "RivalZone");
    // The later counts are relative to this one, because joining has already produced updates of
    // its own.
    int before = server.Count("in", "gamePrestartUpdate");
    EXPECT_EQ(Drag(13, ZoneCentre(Room()->playerInRoom.Get())), 0) << "nothing while the card is held";
    ASSERT_TRUE(Until([&] { return server.Count("in", "gamePrestartUpdate") == before + 1; }));
    EXPECT_TRUE(EveryClientSees([](const json& r) { return TeamIn(r, 13) == -1; }));
    // The wait above ends the moment the count is right; this pause gives a second, unwanted
    // record time to show up before the count is read again.
    Wait(300ms);
    EXPECT_EQ(server.Count("in", "gamePrestartUpdate"), before + 1) << "one record per drag";
    EXPECT_EQ(ZoneOfCard(13), "PlayersInRoom");

    EXPECT_EQ(Drag(13, ZoneCentre(Room()->revealZone.Get())), 0);
    ASSERT_TRUE(Until([&] { return server.Count("in", "gamePrestartUpdate") == before + 2; }));
    // Clara is back in team 1, and Boris is checked as well to show that the drop left the
    // manager's team 0 untouched.
    EXPECT_TRUE(EveryClientSees([](const json& r) { return TeamIn(r, 13) == 1 && TeamIn(r, 12) == 0; }));
    Wait(300ms);
    EXPECT_EQ(server.Count("in", "gamePrestartUpdate"), before + 2);

    // Onto the full team of the manager, and onto nothing: the card goes back, nothing is sent.
    Drag(13, ZoneCentre(Room()->yourZone.Get()));
    EXPECT_EQ(ZoneOfCard(13), "RivalZone");
    Drag(13, Centre(*At(Part("RoomManager"))));
    EXPECT_EQ(ZoneOfCard(13), "RivalZone");
    // Nothing is expected here, so there is no event to wait for; half a second has to pass before
    // an unchanged count means anything.
    Wait(500ms);
    EXPECT_EQ(server.Count("in", "gamePrestartUpdate"), before + 2);
    EXPECT_EQ(log.Errors(), 0);
}

TEST_F(WaitingRoomEndToEnd, TheManagersSettingsReachEveryClientWithoutAPasswordOrToken) {
    ManagedRoom();
    // The bet: the coins slider, then an entry of the manager's own.
    Tap(Part("Settings/Bet"));
    ASSERT_TRUE(Until([&] { return Shown("Panels/WaitingRoom/Panel/BetAmount"); })) << "the editor opens with the balance";
    // Every balance reply sets the editor up again: the one its opening asked for may still come.
    Wait(300ms);
    // The slider holds a position, not an amount: 4 goes out as 200 coins, and on the move time's
    // slider 8 goes out as 40 seconds.
    Room()->betAmountView->coinsSlider->SetValue(4);
    Tap("Panels/WaitingRoom/Panel/BetAmount/Card/Confirm");
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["bet"] == 200; }));
    Tap(Part("Settings/Bet"));
    ASSERT_TRUE(Until([&] { return Shown("Panels/WaitingRoom/Panel/BetAmount"); }));
    // A typed amount is sent by the entry itself, without a tap on Confirm.
    Room()->betAmountView->OnCoinsCustomInput("150");
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["bet"] == 150; }));

    // The move time: the slider, an entry, and closing, which reports the opening value.
    Tap(Part("Settings/MoveTime"));
    Room()->actionTimeView->actionTimeSlider->SetValue(8);
    Tap("Panels/WaitingRoom/Panel/ActionTime/Card/Confirm");
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["actionTime"] == 40; }));
    Tap(Part("Settings/MoveTime"));
    Room()->actionTimeView->OnCustomInput("7");
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["actionTime"] == 7; }));
    Tap(Part("Settings/MoveTime"));
    // Three values could come out of this: 7 from the entry before, the one for position 12, or
    // the one from opening. Closing drops the 12, and the 40 received belongs to position 8, where
    // the first edit left the slider.
    Room()->actionTimeView->actionTimeSlider->SetValue(12);
    Tap("Panels/WaitingRoom/Panel/ActionTime/Card/Close");
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["actionTime"] == 40; })) << "the slider stood at 8 when opened";

    // Two optional rules.
    Tap(Part("Settings/Rules"));
    // Two of the three rules are switched on, which gives the caption's 2/3; highlighting is left
    // alone and must arrive as false.
    Room()->specialRulesView->sekaToggle->SetValue(1);
    Room()->specialRulesView->whitewashToggle->SetValue(1);
    EXPECT_EQ(TextAt(Part("Settings/Rules/Text")), "Optional Rules:\n<size=50>2/3</size>");
    Tap("Panels/WaitingRoom/Panel/SpecialRules/Card/Close");
    EXPECT_TRUE(EveryClientSees([](const json& r) {
        return r["specialRules"]["seka"] == true && r["specialRules"]["whitewash"] == true && r["specialRules"]["highlighting"] == false;
    }));

    // The room's name, as the field ends editing.
    Tap(Part("RoomName"));
    // Typing adds to the name the room already has, which the test does not know in advance. It
    // therefore checks the ending in the field first, and then the field's whole text against what
    // the clients received.
    engine::SimulatedInput::Type(" club");
    engine::SimulatedInput::PressKey(engine::KeyCode::Return);
    Runner().RunFrames(2);
    std::string name = Room()->roomName->GetText();
    EXPECT_TRUE(name.ends_with(" club")) << name;
    EXPECT_TRUE(EveryClientSees([&](const json& r) { return r["room"]["name"] == name; }));

    // A new password.
    std::string old = Last(*anna, "gamePrestartUpdate")["room"]["password"];
    Tap(Part("NewPassword"));
    EXPECT_TRUE(EveryClientSees([&](const json& r) { return r["room"]["password"] != old; }));
    // The new password reaches the manager's caption by its own message, so it is waited for apart
    // from the wire clients' copies and then compared with Anna's.
    ASSERT_TRUE(Until([&] { return TextAt(Part("Password")) != old; }));
    EXPECT_EQ(TextAt(Part("Password")), Last(*anna, "gamePrestartUpdate")["room"]["password"].get<std::string>());

    // A move time the server refuses: an error to the manager (whose table then reloads and asks
    // for the room again), and the room as it was.
    Tap(Part("Settings/MoveTime"));
    // A value of 300 is turned down, unlike the 7 accepted above.
    Room()->actionTimeView->OnCustomInput("300");
    ASSERT_TRUE(Until([&] { return Seen("error"); }));
    // The pointers are checked again because the table is replaced during the reload and is null
    // or without data for a while.
    ASSERT_TRUE(Until([&] { return Room() && Room()->Data() && Shown("Panels/WaitingRoom/Panel"); }));
    Wait(300ms);
    // The old 40 seconds are confirmed in three places: the server's room, the wire clients' last
    // update and the reloaded table's caption.
    EXPECT_EQ(json::parse(*server.Games().RoomState(server.Games().RoomOf(ME)))["actionTime"], 40);
    EXPECT_TRUE(EveryClientSees([](const json& r) { return r["room"]["actionTime"] == 40; }));
    EXPECT_EQ(TextAt(Part("Settings/MoveTime/Text")), "Move time:\n40 sec");

    // The loops below check nothing when the record is empty, so this makes sure that there were
    // messages to look at.
    EXPECT_GE(SentByMe("gamePrestartUpdate").size(), 8u);
    for (const char* action : {"gamePrestartUpdate", "regenRoom"})
        for (const json& sent : SentByMe(action))
            for (const auto& p : sent.value("players", json::array())) {
                // This concerns the players' own password and token. The room's password is
                // another field, which does travel in the records.
                EXPECT_TRUE(p["User"]["password"].is_null()) << sent.dump();
                EXPECT_TRUE(p["User"]["accessToken"].is_null()) << sent.dump();
            }
}

TEST_F(WaitingRoomEndToEnd, APlayerShortOfCoinsDraggedIntoATeamWarnsAndKeepsTheStartDisabled) {
    ManagedRoom();
    // The account drops below the bet of 100 on the server alone. The table still knows the old
    // 1000 until an update brings the new figure, which is why Clara is dragged out of her team
    // before being dragged back in.
    server.Accounts().SetCoins(13, 50);
    Drag(13, ZoneCentre(Room()->playerInRoom.Get()));
    // The server's copy after the drag carries Clara's coins as they are now.
    ASSERT_TRUE(Until([&] { return Room()->UsersCoinsTable().at(13) == 50; }));
    Drag(13, ZoneCentre(Room()->revealZone.Get()));
    ASSERT_TRUE(Until([&] { return Shown("Popups/WarningPopup"); }));
    EXPECT_EQ(TextAt("Popups/WarningPopup/Card/Title"), "Warning!");
    // The warning does not hold the move back: the server and the others still learn the new
    // seating.
    EXPECT_TRUE(EveryClientSees([](const json& r) { return TeamIn(r, 13) == 1; })) << "the drop went out";
    EXPECT_FALSE(Room()->confirmButton->interactable);
    Tap("Popups/WarningPopup/Card/Buttons/Confirm");
    EXPECT_FALSE(Shown("Popups/WarningPopup"));
    // Closing the warning changes nothing about the shortage, so the start must remain disabled.
    EXPECT_FALSE(Room()->confirmButton->interactable);
    EXPECT_EQ(ZoneOfCard(13), "RivalZone");
}

TEST_F(WaitingRoomEndToEnd, AKickKeepsTheManagerAndAHandOverLocksTheRoom) {
    ManagedRoom();
    Tap(Part("Settings/Kick"));
    ASSERT_TRUE(Shown("Panels/RemovePlayer"));
    // Boris's card in the dialog: the others are listed in the room's order, the manager left out.
    auto* dialog = Table()->removePlayerView.Get();
    // The index in the dialog's list is also the number in the card object's name, so it is used
    // to build the path to tap. If Boris is not listed it stays -1 and the check below stops the
    // test.
    int borisCard = -1;
    for (std::size_t i = 0; i < dialog->userViewers.size(); ++i)
        if (dialog->userViewers[i]->GetGameObject().ActiveSelf() && dialog->userViewers[i]->UserId() == 12)
            borisCard = static_cast<int>(i);
    ASSERT_GE(borisCard, 0);
    Tap("Panels/RemovePlayer/Card/Players/Player" + std::to_string(borisCard) + "/Toggle");
    Tap("Panels/RemovePlayer/Card/Confirm");
    ASSERT_TRUE(boris->WaitFor("roomManagement"));
    json kick = Last(*boris, "roomManagement");
    EXPECT_EQ(kick["roomManager"], ME);
    ASSERT_EQ(kick["kickedUsers"].size(), 1u);
    EXPECT_EQ(kick["kickedUsers"][0]["User"]["id"], 12);
    EXPECT_TRUE(Until([&] { return server.Games().RoomOf(12).empty(); })) << "the kicked leaves";
    // The record of the server is read as well, because the message Boris received says nothing
    // about how many were sent or what the client put into its own.
    ASSERT_EQ(SentByMe("roomManagement").size(), 1u);
    json sentKick = SentByMe("roomManagement").front();
    EXPECT_EQ(sentKick["roomManager"], ME) << "the manager kept, never 0";
    for (const char* list : {"users", "kickedUsers"})
        for (const auto& p : sentKick.value(list, json::array()))
            if (p.contains("User")) {
                EXPECT_TRUE(p["User"]["password"].is_null()) << sentKick.dump();
                EXPECT_TRUE(p["User"]["accessToken"].is_null()) << sentKick.dump();
            }
    // From here on EveryClientSees() leaves Boris out; his client object lives on in `clients`.
    boris = nullptr;
    Settle(3);

    Tap(Part("Settings/HandOver"));
    // The same lookup as for the kick, in the hand-over dialog and for Anna.
    auto* handOver = Table()->managerAssignView.Get();
    int annaCard = -1;
    for (std::size_t i = 0; i < handOver->userViewers.size(); ++i)
        if (handOver->userViewers[i]->GetGameObject().ActiveSelf() && handOver->userViewers[i]->UserId() == 11) annaCard = static_cast<int>(i);
    ASSERT_GE(annaCard, 0);
    Tap("Panels/ManagerAssign/Card/Players/Player" + std::to_string(annaCard) + "/Toggle");
    Tap("Panels/ManagerAssign/Card/Confirm");
    // The table's own idea of the manager is waited for, since the locked state checked next
    // depends on it.
    ASSERT_TRUE(Until([&] { return Table()->RoomManagerId() == 11; }));
    EXPECT_TRUE(Shown(Part("InputBlocker")));
    EXPECT_EQ(Room()->blockedItems->alpha, 0.8f);
    EXPECT_FALSE(Shown(Part("Start")));

    // The new manager's edit changes the local captions.
    json edit = Last(*anna, "gamePrestartUpdate");
    // The edit starts from the last record Anna received, so the seating and the rules go back
    // unchanged and the two changed values are the sole difference.
    edit["room"]["bet"] = 300;
    edit["room"]["actionTime"] = 45;
    anna->Send("gamePrestartUpdate", edit.dump());
    EXPECT_TRUE(Until([&] { return TextAt(Part("Settings/Bet/Text")) == "Bet:\n300 coins"; }));
    EXPECT_EQ(TextAt(Part("Settings/MoveTime/Text")), "Move time:\n45 sec");
    EXPECT_EQ(log.Errors(), 0);
}

// Here the local player is a guest, for the tests of what a start request does on that side. The
// order of joining gives the seats Anna 0, Tester 1, Boris 2 and Clara 3, and seats two apart are
// partners, so Clara is the local player's partner.
class AnothersRoom : public WaitingRoomEndToEnd {
protected:
    // Anna's room, joined by the local player, then Boris and Clara.
    void JoinAnnasRoom() {
        anna = &Connect(11, "Anna");
        boris = &Connect(12, "Boris");
        clara = &Connect(13, "Clara");
        // Anna's join has finished before the local player's begins, so there is a room to enter.
        Join(*anna, true);
        LocalJoins(false);
        for (WireClient* client : {boris, clara}) Join(*client);
        Settle(4);
    }
    void AnnaStarts() {
        // Boris's messages are counted before the start, so an older request cannot pass for this
        // one. His copy shows that the server sent the request, and the panel shows that the local
        // client handled it.
        std::size_t from = boris->Count();
        anna->Send("confirmGameStart");
        ASSERT_TRUE(boris->WaitFor("confirmGameStart", 10s, from));
        ASSERT_TRUE(Until([&] { return Shown("Panels/RoundConfirmation"); }));
    }
    static std::string Request(const std::string& rest) { return "Panels/RoundConfirmation/Card/" + rest; }
    // The envelopes of `action` the local client's socket sent.
    int FromMe(const std::string& action) const {
        int n = 0;
        // The condition adds 1 or 0 for each entry. Messages without data count too.
        for (const auto& e : server.Record()) n += e.kind == "in" && e.action == action && FromMySocket(e.client);
        return n;
    }
};

TEST_F(AnothersRoom, TheStartRequestShowsTheGameAndPlayStartsItWithTheOthers) {
    JoinAnnasRoom();
    EXPECT_TRUE(Shown(Part("InputBlocker")));
    AnnaStarts();
    // Seats: Anna, Tester, Boris, Clara; teams A, B, A, B.
    EXPECT_EQ(TextAt(Request("Teams")), "TEAM A(Anna,Boris) VS TEAM B(Tester,Clara)");
    EXPECT_EQ(TextAt(Request("GameType")), "101");
    EXPECT_EQ(TextAt(Request("Bet")), "100");
    EXPECT_EQ(TextAt(Request("ActionTime")), "30 sec");
    // The countdown may already have run for a moment, so a range is checked, with the 3 s of the
    // fixture's settings as its top.
    int shown = std::stoi(TextAt(Request("Timer/Seconds")));
    EXPECT_GE(shown, 1);
    EXPECT_LE(shown, 3);
    Tap(Request("Accept"));
    ASSERT_TRUE(Until([&] { return FromMe("accept") == 1; }));
    // Boris and Clara answer over their own connections. Anna asked for the start and sends no
    // accept of her own.
    boris->Send("accept");
    clara->Send("accept");
    ASSERT_TRUE(Until([&] { return Seen("gameStart"); }));
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    EXPECT_FALSE(Shown("Panels/WaitingRoom/Panel"));
}

TEST_F(AnothersRoom, DeclineReopensTheRoomOnTheCancel) {
    JoinAnnasRoom();
    // The room is hidden beforehand, so finding it shown at the end proves that the cancel
    // reopened it.
    Room()->Hide();
    AnnaStarts();
    Tap(Request("Decline"));
    ASSERT_TRUE(Until([&] { return FromMe("decline") == 1; }));
    ASSERT_TRUE(Until([&] { return Seen("confirmRoundCancel"); }));
    // The action is noted as soon as it arrives; two frames give the panels time to follow.
    Runner().RunFrames(2);
    EXPECT_FALSE(Shown("Panels/RoundConfirmation"));
    EXPECT_TRUE(Shown("Panels/WaitingRoom/Panel"));
}

TEST_F(AnothersRoom, ARequestLeftUnansweredClosesAtZeroAndTheServersTimeOutReopensTheRoom) {
    JoinAnnasRoom();
    Room()->Hide();
    AnnaStarts();
    // Twice the 3 s of the countdown, enough for it to run out unanswered.
    ASSERT_TRUE(Until([&] { return !Shown("Panels/RoundConfirmation"); }, 6s));
    // The caption can still be read while its panel is hidden, and shows where the countdown
    // stopped.
    EXPECT_EQ(TextAt(Request("Timer/Seconds")), "0");
    ASSERT_TRUE(Until([&] { return Seen("confirmRoundCancel"); }, 6s));
    Runner().RunFrames(2);
    EXPECT_TRUE(Shown("Panels/WaitingRoom/Panel"));
    EXPECT_EQ(FromMe("accept") + FromMe("decline"), 0) << "nothing is sent at 0";
}

TEST_F(AnothersRoom, TheTeamRoundAsksItsTeamToStartAndShowsTheOthersAPanelThatClosesAtZero) {
    JoinAnnasRoom();
    using testserver::game::Domino;
    // Round after round, one player holds a single tile and goes out with it at once.
    auto deal = [&](int leaderSeat) {
        // The 28 tiles are walked in order, with `n` counting across the rows. The leader gets 6|6
        // alone, the first three tiles go to the other seats and the remaining 24 stay closed.
        // With leader 3, 0|0 goes to seat (3+1+0)%4 = 0, 0|1 to seat 1 and 0|2 to seat 2.
        testserver::game::RoundDeal d;
        d.hands.assign(4, {});
        for (int a = 0, n = 0; a <= 6; ++a)
            for (int b = a; b <= 6; ++b, ++n) {
                Domino tile{a, b};
                if (a == 6 && b == 6) d.hands[leaderSeat].push_back(tile);
                else if (n < 3) d.hands[(leaderSeat + 1 + n) % 4].push_back(tile);
                else d.closed.push_back(tile);
            }
        // The deal is stored for the next round to be dealt, so it has to be set before that round
        // starts. The ASSERT inside leaves this callback and not the test.
        server.Games().Run([&](testserver::game::GameEngine& engine) {
            ASSERT_TRUE(engine.Rooms().RoomOf(11)->SetNextDeal(d, leaderSeat));
        });
    };
    auto goOut = [&](WireClient& client, int id) {
        // The search covers everything the client has received, so an older turn of the same
        // player would end the wait at once. Clara and Anna each go out once here, which keeps
        // that from happening.
        ASSERT_TRUE(client.WaitUntil([&](const auto& all) {
            for (const auto& e : all)
                if (e.action == "startStep" && json::parse(e.data)["playerId"] == id) return true;
            return false;
        }));
        // The tile is the 6|6 that deal() gives to the leader, the last in that hand, so playing
        // it ends the round.
        client.Send("finishStep", R"({"playerId":)" + std::to_string(id) +
                                      R"(,"tile":{"ownerId":0,"isMine":false,"T":6,"B":6,"side":"C","isTweenOnly":false},"side":"C"})");
    };
    // Seats: Anna 0, Tester 1, Boris 2, Clara 3; Clara (the local player's partner) leads.
    deal(3);
    AnnaStarts();
    Tap(Request("Accept"));
    boris->Send("accept");
    clara->Send("accept");
    ASSERT_TRUE(Until([&] { return Seen("gameStart"); }));
    // Set while the first round is still open, because Clara's move below ends it and the next
    // round then takes this deal, led by Anna.
    deal(0);
    goOut(*clara, 13);
    ASSERT_TRUE(Until([&] { return Shown("Panels/TeamRoundConfirmation"); }));
    // Clara won and is the local player's partner, so the panel with the start button is the one
    // expected.
    EXPECT_TRUE(Shown("Panels/TeamRoundConfirmation/Card/TeamPanel"));
    EXPECT_FALSE(Shown("Panels/TeamRoundConfirmation/Card/OpponentPanel"));
    Tap("Panels/TeamRoundConfirmation/Card/TeamPanel/Start");
    // The first accept answered Anna's start request, so this one makes two.
    ASSERT_TRUE(Until([&] { return FromMe("accept") == 2; }));
    EXPECT_FALSE(Shown("Panels/TeamRoundConfirmation"));
    // Clara belongs to the same team and answers as well; then the round that Anna leads can
    // begin.
    clara->Send("accept");

    // The next round: Anna goes out, her team starts the round after; the local player waits.
    goOut(*anna, 11);
    // Anna's team won this time, so the local player gets the panel without a request to answer.
    ASSERT_TRUE(Until([&] { return Shown("Panels/TeamRoundConfirmation/Card/OpponentPanel"); }));
    EXPECT_FALSE(Shown("Panels/TeamRoundConfirmation/Card/TeamPanel"));
    ASSERT_TRUE(Until([&] { return !Shown("Panels/TeamRoundConfirmation"); }, 6s));
    EXPECT_EQ(TextAt("Panels/TeamRoundConfirmation/Card/Timer/Seconds"), "0");
    // The count is still the two from before, so the panel closed by itself without an answer in
    // the player's name.
    EXPECT_EQ(FromMe("accept"), 2) << "nothing is sent at 0";
}

}  // namespace

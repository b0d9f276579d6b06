// The game scene in a public room of the test server with one of its bots, over real TLS and the
// client's own transport; the local player moves by pointer input where the tiles are drawn.
#pragma once

#include "application/localization/LocalizationManager.h"
#include "application/scenes/GameSceneRecovery.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Button.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "scenes/SceneRegistry.h"
#include "scenes/StartUpScene.h"
#include "server/account/ApplicationManager.h"
#include "server/link/GoConnector.h"
#include "server/link/GoServer.h"
#include "server/transports/WebSocketNative.h"
#include "tests/server/GameWireFixture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/TestServer.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/GameOverRow.h"
#include "ui/table/GameOverView.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "server/data/Tile.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace roundend {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Tessary::Application::GameSceneRecovery;
using Tessary::Gameplay::Prototype;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::RequestCode;

// Sets up a real client and a local test server in one process, and gives tests the means to join
// a room, play by pointer and read what crossed the wire. The constructor starts the server, signs
// in the player with id LOCAL, registers the services and scenes, and connects last.
// PlayingAgainstABot then has to run before helpers that need roomId or a table. Most waiting goes
// through Until, whose condition is called again and again while frames run, so a condition may
// itself play moves, as TilesLaid does.
constexpr int LOCAL = 7;

class RoundEndEndToEnd : public testsupport::EngineFixture {
protected:
    RoundEndEndToEnd() {
        server.Start();
        // Has to follow Start, which the CA file comes from, and precede Connect, whose TLS
        // handshake needs it.
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        server.UpdateKnobs([](testserver::Knobs& k) {
            k.game.botDelayMs = 300;
            k.game.passDelayMs = 0;
            k.game.botFillSeconds = 1;
            k.game.confirmSeconds = 5;
            k.game.seed = 11;
        });
        server.Accounts().Ensure(LOCAL, "Tester");
        server.Accounts().SetCoins(LOCAL, 5000);
        manager = std::make_shared<Tessary::Application::ApplicationManager>();
        auto account = manager->PlayerAccount();
        account->Token = server.IssueToken(LOCAL);
        account->Authenticated = true;
        account->SetPlayerId(LOCAL);
        account->SetPlayerName("Tester");
        manager->IsMultiplayer = true;
        ContainerManager::Add<Tessary::Application::ApplicationManager>(manager);
        texts = std::make_shared<Tessary::Localization::LocalizationManager>();
        Tessary::Localization::LocalizationManager::Register(texts);
        GoConnector::IP() = server.TlsAddress();
        // Short waits here and for the scene's recovery below keep reconnections and repeated
        // replays within the tests' timeouts.
        Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
        GameSceneRecovery::FirstWaitSeconds() = 0.05;
        scenes::RegisterScenes(Scenes());
        // An empty scene is enough, since the tests look only at the active scene's name.
        Scenes().Register("MainMenu", [](engine::Scene&) {});
        engine::GameObject* holder = engine::GameObject::Instantiate(scenes::SceneLoadingHolderPrefab());
        // The holder outlives scene loads, which keeps the raw overlay pointer valid while tests
        // move between scenes.
        engine::GameObject::DontDestroyOnLoad(holder);
        overlay = holder->GetComponentInChildren<Tessary::Application::SceneLoadingView>(true);
        // Registered without ownership: the component belongs to its game object, so clearing the
        // container must not delete it.
        ContainerManager::Add<Tessary::Application::SceneLoadingView>(ContainerManager::NonOwning(overlay));
        go = std::make_shared<GoServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(go);
        go->Connect();
        // Waits for both ends, as the client can consider itself connected before the server lists
        // it. EXPECT is used because the ASSERT macros return a value-less result, which a
        // constructor does not allow.
        EXPECT_TRUE(Until([this] { return go->IsConnected() && !server.Clients().empty(); }));
    }
    ~RoundEndEndToEnd() override {
        // Leaves the game scene first, while the connection and the container's services its
        // objects may use still exist; the server stops only after the client has disconnected.
        Scenes().LoadScene("MainMenu");
        go->Disconnect();
        ContainerManager::Clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }

    bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 15s) {
        return Runner().RunUntilReal(done, timeout);
    }
    // The envelopes of the record, "kind:action" each, for a failure's message.
    std::string Trace() const {
        std::string out;
        for (const auto& e : server.Record()) out += e.kind + ":" + e.action + " ";
        return out + "errors: " + std::to_string(log.At(engine::LogLevel::Error).size());
    }
    // Counts from the whole record, not since the last call. To detect one more message, read the
    // count first and compare, as DrawIfMyTurn does.
    int Received(const std::string& action) const { return server.Count("in", action); }
    int SentToClient(const std::string& action) const { return server.Count("out", action); }
    // Null when no game scene's table exists, for instance during a scene change, so conditions
    // polled by Until test it before use.
    Prototype* Table() const { return Prototype::prototype().Get(); }

    // The local player joins a public two-seat DOMINO101 room that a bot fills, and sits at its
    // table until the round is under way.
    void PlayingAgainstABot(int actionTime = 20) {
        go->Send(RequestCode::joinRoom, testsupport::JoinJson(false, true, true, "DOMINO101", 2, 100, "", actionTime));
        // The room must exist before the scene loads, and its id is what the admin paths and BotId
        // work with.
        ASSERT_TRUE(Until([this] { return !server.Games().RoomOf(LOCAL).empty(); }));
        roomId = server.Games().RoomOf(LOCAL);
        Scenes().LoadScene("Game");
        // The server's startStep alone is not enough: the client must also have handled the
        // messages and built its table.
        ASSERT_TRUE(Until([this] { return SentToClient("startStep") >= 1 && Table() && Table()->TableView(); }, 45s))
            << Trace();
    }
    nlohmann::json Admin(const std::string& path, const nlohmann::json& body) {
        // A status other than 200 is recorded as a failure, but the test goes on.
        auto reply = platform::HttpClient::PostJson("http://127.0.0.1:" + std::to_string(server.AdminPort()) + path,
                                                    body.dump());
        EXPECT_EQ(reply.status, 200) << path << " " << reply.body;
        // Parses without exceptions: a body that is not JSON gives a discarded value instead of
        // ending the test with a throw.
        return nlohmann::json::parse(reply.body, nullptr, false);
    }
    int BotId() {
        auto state = server.Games().RoomState(roomId);
        if (!state) return 0;
        const nlohmann::json room = nlohmann::json::parse(*state);
        for (const auto& member : room["members"])
            if (member.value("bot", false)) return member.value("userId", 0);
        return 0;
    }
    bool VoteShown() const {
        auto* popup = Table() ? Table()->warningPopupView.Get() : nullptr;
        return popup && popup->ObjectToHide() && popup->ObjectToHide()->ActiveInHierarchy();
    }
    // On the local player's turn with a tile to lay: its tile and then its first ghost pressed
    // where they are drawn. True when a move was sent.
    bool MoveIfMyTurn() {
        Prototype* table = Table();
        Tessary::UI::UserView* me = table && !table->usersView.empty() ? table->usersView[0].Get() : nullptr;
        auto exposed = Prototype::ExposedValues();
        // An empty exposed list means no tile can be laid, which is DrawIfMyTurn's case. The two
        // conditions exclude each other on the same state.
        if (!me || !me->StepInProgress || table->IsBlocked() || !exposed || exposed->empty() || !table->TableView())
            return false;
        // Only the first playable tile is tried; any legal move is good enough to keep a round
        // going.
        const auto& wanted = *exposed->front();
        for (const auto& handle : me->HandView()->tiles) {
            Tessary::UI::TileView* view = handle.Get();
            if (!view || !view->Tile()) continue;
            const auto& tile = *view->Tile();
            // Compares both ways round, so a wanted 2|5 also matches a view holding 5|2.
            if (!((tile.T == wanted.T && tile.B == wanted.B) || (tile.T == wanted.B && tile.B == wanted.T))) continue;
            Tap(view->GetGameObject());
            // Pressing the tile brings up ghosts at the places where it may lie; they sit among
            // the table's active tiles and are told apart by their flag.
            for (const auto& ghost : table->TableView()->ActiveTiles())
                if (ghost && ghost->GetIsPossibleInstallationLocation() && ghost->GetGameObject().ActiveInHierarchy()) {
                    Tap(ghost->GetGameObject());
                    return true;
                }
            // The tile was pressed but no ghost is up yet. Nothing was sent, and the next poll
            // tries again.
            return false;
        }
        return false;
    }
    // On the local player's turn without a tile to lay: the boneyard opened (the table has no
    // button for it) and its first tile pressed where it is drawn. True when a draw was sent.
    bool DrawIfMyTurn() {
        Prototype* table = Table();
        Tessary::UI::UserView* me = table && !table->usersView.empty() ? table->usersView[0].Get() : nullptr;
        auto exposed = Prototype::ExposedValues();
        if (!me || !me->StepInProgress || table->IsBlocked() || (exposed && !exposed->empty())) return false;
        auto* stack = table->dominosStack.Get();
        if (!stack) return false;
        // The boneyard can still be open from an earlier draw, so it is opened only when closed.
        if (!stack->IsActive()) table->OnDominoStackButtonClicked();
        // Gives the boneyard frames to open and place its tiles before one is pressed.
        Runner().RunFrames(20);
        if (!stack->IsActive() || stack->dominos.empty()) return false;
        for (const auto& button : stack->dominos)
            if (button && button->GetGameObject().ActiveInHierarchy() && button->interactable) {
                const int before = Received("rebuy");
                Tap(button->GetGameObject());
                // Waits until the server has the request, so that the next poll does not press a
                // second tile for the same draw.
                return Until([&] { return Received("rebuy") > before; }, 2s);
            }
        return false;
    }
    // Until `tiles` lie on the table, the local player laying its own when its turn comes.
    bool TilesLaid(int tiles = 1) {
        return Until([this, tiles] {
            // Runs before the check, so the local player may still move in the poll that ends the
            // wait. The count covers the bot's tiles and those laid before the call: after two
            // tiles, TilesLaid(2) holds at once.
            MoveIfMyTurn();
            return SentToClient("finishStep") >= tiles;
        }, 60s);
    }
    void Tap(engine::GameObject& object) {
        // A frame runs before the click so that the object is hit where it is currently drawn, and
        // two after it let the press take effect.
        Runner().Step();
        engine::SimulatedInput::ClickOn(object);
        Runner().RunFrames(2);
    }

    // Declared before the server, so it is constructed earlier and destroyed later than the
    // server.
    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    std::shared_ptr<GoServer> go;
    Tessary::Application::SceneLoadingView* overlay = nullptr;
    std::string roomId;
};

}  // namespace roundend

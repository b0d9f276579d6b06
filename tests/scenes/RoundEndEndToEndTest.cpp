// The game scene in a public room of the test server with one of its bots, over real TLS and the
// client's own transport: a cancel vote answered at the table, the server taking the player out,
// and a reconnection replay that never fits.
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

namespace {

using namespace std::chrono_literals;
using Container::ContainerManager;
using Tessary::Application::GameSceneRecovery;
using Tessary::Gameplay::Prototype;
using Tessary::Server::GoConnector;
using Tessary::Server::GoServer;
using Tessary::Server::RequestCode;

constexpr int LOCAL = 7;

class RoundEndEndToEnd : public testsupport::EngineFixture {
protected:
    RoundEndEndToEnd() {
        server.Start();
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
        Tessary::Server::WebSocketNative::RetryInterval() = 0.1;
        GameSceneRecovery::FirstWaitSeconds() = 0.05;
        scenes::RegisterScenes(Scenes());
        Scenes().Register("MainMenu", [](engine::Scene&) {});
        engine::GameObject* holder = engine::GameObject::Instantiate(scenes::SceneLoadingHolderPrefab());
        engine::GameObject::DontDestroyOnLoad(holder);
        overlay = holder->GetComponentInChildren<Tessary::Application::SceneLoadingView>(true);
        ContainerManager::Add<Tessary::Application::SceneLoadingView>(ContainerManager::NonOwning(overlay));
        go = std::make_shared<GoServer>();
        ContainerManager::Add<Tessary::Server::ServerBase>(go);
        go->Connect();
        EXPECT_TRUE(Until([this] { return go->IsConnected() && !server.Clients().empty(); }));
    }
    ~RoundEndEndToEnd() override {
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
    int Received(const std::string& action) const { return server.Count("in", action); }
    int SentToClient(const std::string& action) const { return server.Count("out", action); }
    Prototype* Table() const { return Prototype::prototype().Get(); }

    // The local player joins a public two-seat DOMINO101 room that a bot fills, and sits at its
    // table until the round is under way.
    void PlayingAgainstABot(int actionTime = 20) {
        go->Send(RequestCode::joinRoom, testsupport::JoinJson(false, true, true, "DOMINO101", 2, 100, "", actionTime));
        ASSERT_TRUE(Until([this] { return !server.Games().RoomOf(LOCAL).empty(); }));
        roomId = server.Games().RoomOf(LOCAL);
        Scenes().LoadScene("Game");
        ASSERT_TRUE(Until([this] { return SentToClient("startStep") >= 1 && Table() && Table()->TableView(); }, 45s))
            << Trace();
    }
    nlohmann::json Admin(const std::string& path, const nlohmann::json& body) {
        auto reply = platform::HttpClient::PostJson("http://127.0.0.1:" + std::to_string(server.AdminPort()) + path,
                                                    body.dump());
        EXPECT_EQ(reply.status, 200) << path << " " << reply.body;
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
        if (!me || !me->StepInProgress || table->IsBlocked() || !exposed || exposed->empty() || !table->TableView())
            return false;
        const auto& wanted = *exposed->front();
        for (const auto& handle : me->HandView()->tiles) {
            Tessary::UI::TileView* view = handle.Get();
            if (!view || !view->Tile()) continue;
            const auto& tile = *view->Tile();
            if (!((tile.T == wanted.T && tile.B == wanted.B) || (tile.T == wanted.B && tile.B == wanted.T))) continue;
            Tap(view->GetGameObject());
            for (const auto& ghost : table->TableView()->ActiveTiles())
                if (ghost && ghost->GetIsPossibleInstallationLocation() && ghost->GetGameObject().ActiveInHierarchy()) {
                    Tap(ghost->GetGameObject());
                    return true;
                }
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
        if (!stack->IsActive()) table->OnDominoStackButtonClicked();
        Runner().RunFrames(20);
        if (!stack->IsActive() || stack->dominos.empty()) return false;
        for (const auto& button : stack->dominos)
            if (button && button->GetGameObject().ActiveInHierarchy() && button->interactable) {
                const int before = Received("rebuy");
                Tap(button->GetGameObject());
                return Until([&] { return Received("rebuy") > before; }, 2s);
            }
        return false;
    }
    // Until `tiles` lie on the table, the local player laying its own when its turn comes.
    bool TilesLaid(int tiles = 1) {
        return Until([this, tiles] {
            MoveIfMyTurn();
            return SentToClient("finishStep") >= tiles;
        }, 60s);
    }
    void Tap(engine::GameObject& object) {
        Runner().Step();
        engine::SimulatedInput::ClickOn(object);
        Runner().RunFrames(2);
    }

    testsupport::TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<Tessary::Application::ApplicationManager> manager;
    std::shared_ptr<Tessary::Localization::LocalizationManager> texts;
    std::shared_ptr<GoServer> go;
    Tessary::Application::SceneLoadingView* overlay = nullptr;
    std::string roomId;
};

TEST_F(RoundEndEndToEnd, ACancelVoteAnsweredYesEndsInTheMainMenuWithoutLeaving) {
    PlayingAgainstABot();
    const int bot = BotId();
    ASSERT_NE(bot, 0) << server.Games().RoomsState();
    Admin("/admin/rooms/" + roomId + "/vote", {{"userId", bot}});
    ASSERT_TRUE(Until([this] { return VoteShown(); }));
    Tap(Table()->warningPopupView->confirmButton->GetGameObject());
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_EQ(Received("accept"), 1);
    EXPECT_EQ(Received("leaveRoom"), 0);
    EXPECT_EQ(SentToClient("cancelGame"), 1);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(RoundEndEndToEnd, ACancelVoteAnsweredNoPlaysOn) {
    PlayingAgainstABot();
    Admin("/admin/rooms/" + roomId + "/vote", {{"userId", BotId()}});
    ASSERT_TRUE(Until([this] { return VoteShown(); }));
    Tap(Table()->warningPopupView->cancelButton->GetGameObject());
    ASSERT_TRUE(Until([this] { return Received("decline") == 1; }));
    Runner().RunReal(1100ms);
    EXPECT_FALSE(overlay->GetGameObject().ActiveSelf()) << "the overlay is gone within a second";
    ASSERT_TRUE(TilesLaid()) << "play goes on";
    EXPECT_EQ(Scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(SentToClient("cancelGame"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

TEST_F(RoundEndEndToEnd, TakenOutOfTheRoomByTheServerTheTableGoesToTheMainMenuWithoutLeaving) {
    PlayingAgainstABot();
    Admin("/admin/left", {{"userId", LOCAL}});
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_EQ(SentToClient("leftRoom"), 1);
    EXPECT_EQ(Received("leaveRoom"), 0);
}

TEST_F(RoundEndEndToEnd, AReplayThatNeverFitsEndsInTheMainMenuAfterSevenRequests) {
    PlayingAgainstABot();
    // A replay can only misfit with two tiles laid.
    ASSERT_TRUE(TilesLaid(2));
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.game.progressFault = "misfit";
        k.game.progressFaults = 20;
    });
    const int before = Received("gameProgress");
    Scenes().LoadScene("Game");
    ASSERT_TRUE(Until([this] { return Received("leaveRoom") == 1; }, 30s))
        << Received("gameProgress") - before << " requests; errors: " << log.At(engine::LogLevel::Error).size()
        << " in " << Scenes().ActiveSceneName();
    ASSERT_TRUE(Until([this] { return Scenes().ActiveSceneName() == "MainMenu"; }));
    EXPECT_LE(Received("gameProgress") - before, 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "failed 7 times in a row"), 1);
}

TEST_F(RoundEndEndToEnd, AWholeTwoPlayerGameEndsInItsResultsAndTheRematchReachesTheNextGame) {
    server.UpdateKnobs([](testserver::Knobs& k) {
        k.game.botDelayMs = 50;
        k.game.targetScore = 8;
    });
    // Short turns: a turn the local player cannot take by pointer runs out soon.
    PlayingAgainstABot(5);
    int roundsShown = 0;
    bool roundOverWasShown = false;
    auto gameOverShown = [this] {
        auto* view = Table() ? Table()->gameOverView.Get() : nullptr;
        return view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
    };
    ASSERT_TRUE(Until([&] {
        if (!MoveIfMyTurn()) DrawIfMyTurn();
        auto* view = Table() ? Table()->roundOverView.Get() : nullptr;
        const bool shown = view && view->ObjectToHide() && view->ObjectToHide()->ActiveInHierarchy();
        if (shown && !roundOverWasShown) ++roundsShown;
        roundOverWasShown = shown;
        return gameOverShown();
    }, 150s)) << server.Games().RoomsState();
    EXPECT_GE(SentToClient("roundOver"), 1);
    EXPECT_GE(roundsShown, SentToClient("roundOver") - 1) << "every round's statistics but the last shown";
    EXPECT_EQ(server.Count("refused"), 0) << "every move legal";
    EXPECT_EQ(server.Count("reload-burst"), 0);
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());

    // The rows as the server's result has them.
    nlohmann::json result;
    for (const auto& e : server.Record())
        if (e.kind == "out" && e.action == "gameOver") result = nlohmann::json::parse(e.data);
    ASSERT_TRUE(result.contains("gameData") && result["gameData"].contains("players")) << result.dump();
    auto* panel = Table()->gameOverView.Get();
    ASSERT_EQ(panel->views.size(), result["gameData"]["players"].size());
    for (std::size_t i = 0; i < panel->views.size(); ++i) {
        const nlohmann::json& player = result["gameData"]["players"][i];
        ASSERT_TRUE(player.contains("User") && player["User"].contains("userName")) << player.dump();
        EXPECT_EQ(panel->views[i]->userNameText->GetText(), player["User"]["userName"].get<std::string>());
        bool won = false;
        for (const auto& winner : result["winners"]) won = won || winner["User"]["id"] == player["User"]["id"];
        const int score = player["score"].get<int>() + (won ? result["score"].get<int>() : 0);
        const int bank = result["bank"].get<int>(), bet = result["bet"].get<int>();
        EXPECT_EQ(panel->views[i]->scoreText->GetText(), std::to_string(score));
        EXPECT_EQ(panel->views[i]->betText->GetText(),
                  bank == 0 ? "-" : won ? "+" + std::to_string(bank - bet) : "-" + std::to_string(bet));
    }

    // The rematch: accept, the table again, and the next game's table standing in the new scene
    // (a game already under way comes as its replay).
    Prototype* old = Table();
    Tap(panel->rematchButton->GetGameObject());
    EXPECT_EQ(Received("accept"), 1);
    EXPECT_TRUE(Until([&] { return Table() && Table() != old && Table()->TableView(); }, 45s));
    EXPECT_TRUE(log.At(engine::LogLevel::Error).empty());
}

}  // namespace

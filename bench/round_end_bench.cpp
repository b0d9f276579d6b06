// Costs at a round's end and on reconnection in the Game scene: the rebuild of a running four-player
// round of 20 laid tiles from the server's whole state (seats, hands, the steps laid without
// animation, a gift per seat, the current turn), and one frame (update and software drawing at
// 1920 x 1080) while a full table and four hands fly away.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/runtime/UiSystems.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "server/data/GameProgressData.h"
#include "server/data/Hand.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/SpecialRules.h"
#include "server/data/Tile.h"
#include "server/data/User.h"
#include "server/link/ServerBase.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableView.h"
#include "ui/table/UserView.h"

#include "bench/TableRound.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::TableView;

using benchtable::SilentServer;
using benchtable::Step;
using namespace benchtable::sides;
// Both benchmarks lay this shared round: the rebuild takes its first LAID steps, the fly-away
// frame takes the whole of it.
const std::vector<Step>& ROUND = benchtable::Domino101Round();
constexpr int PLAYERS = 4;
// RunningRound indexes ROUND up to this count without a bounds check, so the round must hold at
// least 20 steps. The rebuild benchmark also checks its result against it.
constexpr std::size_t LAID = 20;

// Builds a seat whose hand comes from a fixed pattern, so runs are comparable. Tile i is (i % 7,
// (i + 3) % 7): seven tiles give 0-3, 1-4, 2-5, 3-6, 4-0, 5-1 and 6-2, with no double and no
// repeat. From the eighth tile on the pattern starts over. Players given the same count hold equal
// tiles, which no real deal would give.
std::shared_ptr<::Server::Data::Player> MakePlayer(int id, int team, int handTiles) {
    auto player = std::make_shared<::Server::Data::Player>();
    player->user = std::make_shared<::Server::Data::User>();
    player->user->id = id;
    player->user->userName = "Player" + std::to_string(id);
    player->team = team;
    player->hand = std::make_shared<::Server::Data::Hand>();
    player->hand->ownerId = id;
    player->hand->isGameProgress = true;
    player->hand->tiles = std::make_shared<std::vector<std::shared_ptr<Tile>>>();
    for (int i = 0; i < handTiles; ++i) player->hand->tiles->push_back(std::make_shared<Tile>(i % 7, (i + 3) % 7));
    return player;
}

// The server's state of a four-player round with the first 20 tiles of the round laid.
std::string RunningRound() {
    ::Server::Data::GameProgressData progress;
    progress.gameData = std::make_shared<::Server::Data::StartGameData>();
    progress.gameData->players = Common::Serialization::MakeArray<std::shared_ptr<::Server::Data::Player>>();
    // Ids run from 7 to 10 and teams alternate 0, 1, 0, 1, so partners sit opposite each other.
    // The steps and gifts below derive their ids from the same base of 7 and must change with it.
    for (int i = 0; i < PLAYERS; ++i) progress.gameData->players->push_back(MakePlayer(7 + i, i % 2, 2));
    progress.gameData->room = std::make_shared<::Server::Data::RoomData>();
    progress.gameData->room->gameType = "DOMINO101";
    progress.gameData->room->usersAmount = PLAYERS;
    progress.gameData->room->actionTime = 30;
    progress.gameData->specialRules = std::make_shared<::Server::Data::SpecialRules>();
    const auto spinner = std::make_shared<Tile>(2, 2);
    for (std::size_t i = 0; i < LAID; ++i) {
        auto step = std::make_shared<::Server::Data::StepData>();
        // Steps go round the seats in order: step 0 belongs to player 7, step 3 to player 10, step
        // 4 to player 7 again.
        step->playerId = 7 + static_cast<int>(i % PLAYERS);
        step->tile = std::make_shared<Tile>(ROUND[i].T, ROUND[i].B);
        step->side = ROUND[i].side;
        // The 2-2 tile is named just on the steps flagged for it; on the others the field keeps
        // its default.
        if (ROUND[i].spinnerNamed) step->vertical = spinner;
        progress.steps->push_back(step);
    }
    for (int i = 0; i < PLAYERS; ++i) {
        auto gift = std::make_shared<::Server::Data::GiftSendData>();
        // The sender is the next seat round, wrapping at the end: player 8 gives to 7, and player
        // 7 gives to 10. Nobody sends a gift to themselves, and every seat receives one.
        gift->senderId = 7 + (i + 1) % PLAYERS;
        gift->receiverId = 7 + i;
        gift->giftId = "heart";
        progress.gifts->push_back(gift);
    }
    progress.stepData = std::make_shared<::Server::Data::StepData>();
    progress.stepData->playerId = 8;
    // Eight tiles, matching the two that MakePlayer was asked to put in each of the four hands
    // above.
    progress.stepData->tileSum = PLAYERS * 2;
    progress.isGreen = true;
    progress.remainTime = 20;
    return Common::Serialization::JsonSerializer::Serialize(progress);
}

// Sets up the Game scene for one benchmark run. The constructor's order matters: the UI systems
// and the silent server are in place before the scene loads, and the controller is fetched after
// the first frame. The controller is a plain pointer into that scene, so it must not be used once
// the scene is gone.
struct GameScene {
    GameScene() {
        // Logging stays quiet unless BENCH_LOG is set in the environment, to whatever value.
        engine::Log::SetQuiet(std::getenv("BENCH_LOG") == nullptr);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        Container::ContainerManager::Add<Tessary::Server::ServerBase>(std::make_shared<SilentServer>());
        scenes::RegisterScenes(engine.Scenes());
        engine.Scenes().LoadScene("Game");
        engine.Step(1.0 / 60);
        controller = Prototype::prototype().Get();
    }
    // The body runs before the members are destroyed, so the process-wide container lets go of the
    // server while the engine still exists, and the next benchmark starts with an empty container.
    ~GameScene() { Container::ContainerManager::Clear(); }

    // Gives the render system a surface of the same size as the screen, so that later steps
    // include software drawing. The rebuild benchmark does not call it and so measures no drawing.
    void Draw() {
        auto target = std::make_shared<engine::SurfaceRenderTarget>(1920, 1080);
        engine.GetSystem<engine::RenderSystem>()->SetTarget(target);
    }

    engine::Engine engine;
    Prototype* controller = nullptr;
};

// Times the handler alone. The server's text is serialized once before the loop and the handler is
// looked up once; counting the tiles and clearing the table happen while the timer is paused.
void BM_RebuildFourPlayerRoundOf20Tiles(benchmark::State& state) {
    GameScene game;
    const std::string round = RunningRound();
    auto* handler = game.controller->ServerEventsHandler().Find("gameProgress");
    std::size_t laid = 0;
    for (auto _ : state) {
        handler->Handle(round);
        state.PauseTiming();
        // Read before the resets below, which take the table away. Without a table the earlier
        // count stays, which is 0 on the first pass.
        if (TableView* table = game.controller->TableView().Get()) laid = table->ActiveTiles().size();
        // A fresh scene's table: no lines of play and no table view.
        game.controller->Reset();
        game.controller->ResetTable();
        // An untimed frame between rebuilds, so that work the resets leave to the next frame is
        // not charged to the handler.
        game.engine.Step(1.0 / 60);
        state.ResumeTiming();
    }
    // A rebuild that stops early would look fast, so a final count other than 20 turns the result
    // into an error.
    if (laid != LAID) state.SkipWithError(("the rebuild did not lay every step: " + std::to_string(laid)).c_str());
    state.counters["tiles"] = static_cast<double>(laid);
}
BENCHMARK(BM_RebuildFourPlayerRoundOf20Tiles)->Unit(benchmark::kMillisecond);

// A whole round on the table and seven tiles in each of four hands, then thrown: every frame of
// the 1.3 s flight is timed, and the table is laid again between flights.
void BM_GameFrameDuringFlyAway1080p(benchmark::State& state) {
    GameScene game;
    game.Draw();
    Prototype::GameType() = "DOMINO101";
    // At 1.3 s and 60 frames a second a flight is about 78 frames; the cast drops any fraction.
    const int framesPerFlight = static_cast<int>(Tessary::UI::RoundOverView::DominoTilesFlyAwayTime * 60.0f);
    // Starting at the end of a flight makes the first iteration lay the table before it times
    // anything.
    int frame = framesPerFlight;
    std::size_t thrown = 0;
    for (auto _ : state) {
        if (frame == framesPerFlight) {
            state.PauseTiming();
            game.controller->ResetTable();
            auto* object = engine::GameObject::Instantiate(game.controller->tableTemplete, game.controller->tableRoot.Get());
            auto* table = object->GetComponent<TableView>();
            // The controller must be given the new table, since ResetTable has just dropped the
            // one before.
            game.controller->SetTableView(engine::Ptr<TableView>(table));
            const auto spinner = std::make_shared<Tile>(2, 2);
            for (const Step& step : ROUND) {
                auto tile = std::make_shared<Tile>(step.T, step.B);
                tile->isMine = true;
                table->FitTile(tile, step.side, false, 1, false, step.spinnerNamed ? spinner : nullptr);
            }
            // Hands of seven here, against two in the rebuild, put 28 hand tiles in the air along
            // with the table's.
            for (int i = 0; i < PLAYERS; ++i) game.controller->usersView[i]->Show(MakePlayer(7 + i, i % 2, 7));
            // Ten untimed frames, a sixth of a second, let the new views settle before they are
            // thrown.
            for (int i = 0; i < 10; ++i) game.engine.Step(1.0 / 60);
            // Counted by tag before the throw, while the tiles are still in place.
            thrown = engine::GameObject::FindGameObjectsWithTag(Tessary::UI::RoundOverView::TABLE_TILE_TAG).size() +
                     engine::GameObject::FindGameObjectsWithTag(Tessary::UI::RoundOverView::HAND_TILE_TAG).size();
            game.controller->roundOverView->DominoTilesFlyAway();
            frame = 0;
            state.ResumeTiming();
        }
        // Outside the branch, so every iteration times exactly one frame, including the one that
        // has just laid the table.
        game.engine.Step(1.0 / 60);
        ++frame;
    }
    state.counters["tiles"] = static_cast<double>(thrown);
}
BENCHMARK(BM_GameFrameDuringFlyAway1080p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

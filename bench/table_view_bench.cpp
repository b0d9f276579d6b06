// Frame costs of the game table: laying a whole round again through the table view (views from
// its pool, four ghosts, the fit), and one frame of the Game scene with that table (update and
// software drawing at 1920 x 1080), with the table still and with one tile moving.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/runtime/UiSystems.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "scenes/SceneRegistry.h"
#include "server/data/Tile.h"
#include "server/link/ServerBase.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"

#include "bench/TableRound.h"

#include <benchmark/benchmark.h>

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
const std::vector<Step>& ROUND = benchtable::Domino101Round();
const std::vector<Step> GHOSTS = {{4, 1, L, false}, {1, 4, R, false}, {5, 3, T, false}, {3, 5, B, false}};

std::shared_ptr<Tile> Shown(const Step& step) {
    auto tile = std::make_shared<Tile>(step.T, step.B);
    tile->isMine = true;
    tile->side = step.side;
    return tile;
}

// The Game scene with the round's table, every tile laid and the four ghosts up.
struct GameTable {
    GameTable() {
        engine::Log::SetQuiet(true);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        Container::ContainerManager::Add<Tessary::Server::ServerBase>(std::make_shared<SilentServer>());
        scenes::RegisterScenes(engine.Scenes());
        engine.Scenes().LoadScene("Game");
        engine.Step(1.0 / 60);
        Prototype* controller = Prototype::prototype().Get();
        Prototype::GameType() = "DOMINO101";
        auto* object = engine::GameObject::Instantiate(controller->tableTemplete, controller->tableRoot.Get());
        table = object->GetComponent<TableView>();
        controller->SetTableView(engine::Ptr<TableView>(table));
        Relayout();
        engine.Step(1.0 / 60);
    }
    ~GameTable() { Container::ContainerManager::Clear(); }

    void Relayout() {
        const auto spinner = std::make_shared<Tile>(2, 2);
        table->RemoveAll();
        for (const Step& step : ROUND)
            table->FitTile(Shown(step), step.side, false, 1, false, step.spinnerNamed ? spinner : nullptr);
        std::vector<std::shared_ptr<Tile>> ghosts;
        for (const Step& ghost : GHOSTS) ghosts.push_back(Shown(ghost));
        table->Highlight(ghosts);
    }
    void Draw() {
        auto target = std::make_shared<engine::SurfaceRenderTarget>(1920, 1080);
        engine.GetSystem<engine::RenderSystem>()->SetTarget(target);
    }

    engine::Engine engine;
    TableView* table = nullptr;
};

void BM_TableViewRelayoutRoundWithGhosts(benchmark::State& state) {
    GameTable game;
    for (auto _ : state) game.Relayout();
    state.counters["views"] = static_cast<double>(game.table->ActiveTiles().size());
}
BENCHMARK(BM_TableViewRelayoutRoundWithGhosts)->Unit(benchmark::kMicrosecond);

// A touch on a hand tile with the round's 28 tiles on the table: the controller's search of the
// exposed ends and the two ghosts laid by the table view (the frame that draws them aside).
void BM_HandTileClickToGhostsOnFullTable(benchmark::State& state) {
    GameTable game;
    Prototype* controller = Prototype::prototype().Get();
    auto horizontal = Common::Serialization::MakeList<std::shared_ptr<Tile>>();
    auto vertical = Common::Serialization::MakeList<std::shared_ptr<Tile>>();
    for (const Step& step : ROUND) (step.side == T || step.side == B ? vertical : horizontal)->push_back(Shown(step));
    controller->SetTableHorizontalTiles(horizontal);
    controller->SetTableVerticalTiles(vertical);
    if (!Prototype::ExposedValues()) Prototype::ExposedValues() = Common::Serialization::MakeList<std::shared_ptr<Tile>>();
    Prototype::ExposedValues()->clear();
    for (const Step& ghost : GHOSTS) Prototype::ExposedValues()->push_back(Shown(ghost));
    auto touched = std::make_shared<Tile>(4, 1);
    for (auto _ : state) controller->OnTileClicked(touched, C);
    state.counters["ghosts"] = static_cast<double>(game.table->Layout().GhostCount());
}
BENCHMARK(BM_HandTileClickToGhostsOnFullTable)->Unit(benchmark::kMicrosecond);

// The frame without drawing: components, tweens, layout.
void BM_GameFrameUpdateOnly(benchmark::State& state) {
    GameTable game;
    for (auto _ : state) game.engine.Step(1.0 / 60);
}
BENCHMARK(BM_GameFrameUpdateOnly)->Unit(benchmark::kMicrosecond);

void BM_GameFrameStillTable1080p(benchmark::State& state) {
    GameTable game;
    game.Draw();
    for (auto _ : state) game.engine.Step(1.0 / 60);
}
BENCHMARK(BM_GameFrameStillTable1080p)->Unit(benchmark::kMillisecond);

// The frame as when everything changed: update plus the whole window drawn in software.
void BM_GameFrameWholeTable1080p(benchmark::State& state) {
    GameTable game;
    game.Draw();
    auto* render = game.engine.GetSystem<engine::RenderSystem>();
    for (auto _ : state) {
        render->Invalidate();
        game.engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_GameFrameWholeTable1080p)->Unit(benchmark::kMillisecond);

void BM_GameFrameOneMovingTile1080p(benchmark::State& state) {
    GameTable game;
    game.Draw();
    engine::GameObject& tile = game.table->ActiveTiles().back()->GetGameObject();
    glm::vec2 home = tile.Transform().LocalPosition();
    int frame = 0;
    for (auto _ : state) {
        tile.Transform().SetLocalPosition(home + glm::vec2(static_cast<float>(frame++ % 20), 0.0f));
        game.engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_GameFrameOneMovingTile1080p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

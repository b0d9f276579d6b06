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

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::TableView;

// A server that is there and sends nothing.
class SilentServer : public Tessary::Server::ServerBase {
public:
    void Connect() override {}
    void LeaveRoom() override {}
    void Send(Tessary::Server::RequestCode, const std::string&, std::shared_ptr<const std::vector<std::uint8_t>>) override {}

protected:
    void DoUpdate() override {}
};

struct Step {
    int T;
    int B;
    GameSide side;
    bool spinnerNamed;
};

constexpr GameSide C = GameSide::C, L = GameSide::L, R = GameSide::R, T = GameSide::T, B = GameSide::B;

// The round of tests/fixtures/table/domino101_round.json; the spinner is 2|2.
const std::vector<Step> ROUND = {
    {0, 3, C, false}, {5, 0, R, false}, {3, 5, R, false}, {4, 3, R, false}, {3, 1, L, false}, {1, 6, L, false},
    {6, 5, L, false}, {5, 1, L, false}, {6, 4, R, false}, {6, 6, R, false}, {0, 6, R, false}, {2, 0, R, false},
    {1, 0, L, false}, {2, 2, R, true},  {2, 1, T, true},  {3, 2, B, true},  {1, 1, T, true},  {3, 3, B, true},
    {1, 4, T, true},  {6, 3, B, true},  {4, 5, T, true},  {2, 6, B, true},  {0, 0, L, true},  {4, 2, R, true},
    {5, 5, T, true},  {5, 2, B, true},  {0, 4, L, true},  {4, 4, R, true},
};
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

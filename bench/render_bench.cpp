// Frame costs of the interface: layout, drawing (recording only, and into a software surface:
// a whole frame, a frame in which one tile moves, an unchanged frame) and pointer hit tests, over
// a scene shaped like a full table (a skin, four seats, 28 tiles, labels, panels).
#include "engine/render/CanvasRenderer.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprites.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/Widgets.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <vector>

namespace {

struct Table {
    Table() {
        engine::InstallUiSystems(engine);
        engine::Log::SetQuiet(true);
        engine::GameObject* canvas = engine::Widgets::MakeCanvas("Canvas");
        engine::Widgets::MakeImage(canvas, "Skin", "Table_1", {0, 0})->Transform().Stretch();
        for (int seat = 0; seat < 4; ++seat) {
            auto* panel = engine::Widgets::MakePanel(canvas, "Seat", engine::Color::Bytes(0, 0, 0, 120), {420, 140});
            panel->Transform().anchoredPosition = {-700.0f + seat * 460.0f, -440.0f};
            engine::Widgets::MakeText(&panel->GetGameObject(), "Name", "Player " + std::to_string(seat) + " <sprite=1>", 36, {400, 60});
        }
        engine::GameObject* hand = engine::GameObject::Create("Hand", canvas);
        hand->Transform().Place({0.5f, 0.5f}, {1800, 700});
        auto* grid = hand->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {96, 192};
        grid->spacing = {8, 8};
        for (int up = 0; up <= 6; ++up)
            for (int down = up; down <= 6; ++down)
                engine::Widgets::MakeImage(hand, "Tile", engine::DrawnSprites::TileName(1, up, down), {96, 192});
        moving = engine::Widgets::MakeImage(canvas, "Moving", engine::DrawnSprites::TileName(1, 6, 6), {96, 192});
        moving->Transform().anchoredPosition = {0.0f, 380.0f};
        engine.Step(1.0 / 60);
    }
    // Moves the free tile a few pixels, back and forth.
    void MoveTile() {
        auto& position = moving->Transform().anchoredPosition;
        position.x = position.x > 300.0f ? -300.0f : position.x + 7.0f;
    }
    engine::Engine engine;
    engine::Image* moving = nullptr;
};

void BM_Layout(benchmark::State& state) {
    Table table;
    for (auto _ : state) engine::LayoutSystem::Run(table.engine.Scenes());
}
BENCHMARK(BM_Layout);

// Recording and replaying a whole frame into a target that draws nothing.
void BM_DrawWalk(benchmark::State& state) {
    Table table;
    engine::NullRenderTarget target;
    engine::CanvasRenderer renderer;
    for (auto _ : state) {
        renderer.Invalidate();
        renderer.Render(table.engine.Scenes(), target);
    }
    state.counters["triangles"] = target.triangles;
}
BENCHMARK(BM_DrawWalk);

// A whole frame drawn in software (every frame redrawn, as when everything changed).
void WholeFrames(benchmark::State& state, int width, int height) {
    engine::Screen::SetSize(width, height);
    {
        Table table;
        engine::SurfaceRenderTarget target(width, height);
        engine::CanvasRenderer renderer;
        for (auto _ : state) {
            renderer.Invalidate();
            renderer.Render(table.engine.Scenes(), target);
        }
        state.counters["textureMB"] = static_cast<double>(target.CachedTextureBytes()) / (1024.0 * 1024.0);
    }
    engine::Screen::SetSize(1920, 1080);
}
void BM_DrawSoftware720p(benchmark::State& state) { WholeFrames(state, 1280, 720); }
BENCHMARK(BM_DrawSoftware720p)->Unit(benchmark::kMillisecond);
void BM_FullFrame1080p(benchmark::State& state) { WholeFrames(state, 1920, 1080); }
BENCHMARK(BM_FullFrame1080p)->Unit(benchmark::kMillisecond);

// A frame in which one tile moved: only the rectangles it left and reached are redrawn.
void BM_MovingTile1080p(benchmark::State& state) {
    Table table;
    engine::SurfaceRenderTarget target(1920, 1080);
    engine::CanvasRenderer renderer;
    renderer.Render(table.engine.Scenes(), target);
    long long area = 0;
    for (auto _ : state) {
        table.MoveTile();
        renderer.Render(table.engine.Scenes(), target);
        for (const auto& r : renderer.LastDamage()) area += r.Area();
    }
    state.counters["redrawn"] = static_cast<double>(area) / static_cast<double>(state.iterations()) / (1920.0 * 1080.0);
}
BENCHMARK(BM_MovingTile1080p)->Unit(benchmark::kMillisecond);

// A frame the same as the last one: recorded, compared, and nothing drawn.
void BM_UnchangedFrame1080p(benchmark::State& state) {
    Table table;
    engine::SurfaceRenderTarget target(1920, 1080);
    engine::CanvasRenderer renderer;
    renderer.Render(table.engine.Scenes(), target);
    for (auto _ : state) benchmark::DoNotOptimize(renderer.Render(table.engine.Scenes(), target));
}
BENCHMARK(BM_UnchangedFrame1080p)->Unit(benchmark::kMillisecond);

// The menu's wave: thirteen tiles drawn turned, at a third of their sprite's size, straight into
// a software surface (what turned sprites cost, without the rest of a frame).
void BM_TurnedTiles1080p(benchmark::State& state) {
    Table table;
    engine::SurfaceRenderTarget target(1920, 1080);
    std::vector<engine::SpriteHandle> tiles;
    for (int i = 0; i < 13; ++i) tiles.push_back(engine::Sprites::Get(engine::DrawnSprites::TileName(1, i % 7, 6)));
    const glm::vec2 half(37.3f / 2, 74.7f / 2);
    const engine::Color32 white{255, 255, 255, 255};
    float degrees = 0.0f;
    for (auto _ : state) {
        degrees += 1.7f;
        for (int i = 0; i < 13; ++i) {
            float turn = glm::radians(degrees + 11.0f * static_cast<float>(i));
            glm::vec2 x(std::cos(turn), std::sin(turn)), y(-std::sin(turn), std::cos(turn));
            glm::vec2 centre(150.0f + 130.0f * static_cast<float>(i), 540.0f);
            auto at = [&](float sx, float sy) { return centre + x * (sx * half.x) + y * (sy * half.y); };
            const engine::Vertex corners[4] = {{at(-1, 1), white, {0, 1}}, {at(-1, -1), white, {0, 0}}, {at(1, -1), white, {1, 0}},
                                               {at(1, 1), white, {1, 1}}};
            target.DrawQuad(tiles[static_cast<std::size_t>(i)], corners);
        }
        target.EndFrame();
    }
}
BENCHMARK(BM_TurnedTiles1080p)->Unit(benchmark::kMillisecond);

void BM_HitTest(benchmark::State& state) {
    Table table;
    auto* events = table.engine.GetSystem<engine::EventSystem>();
    for (auto _ : state) benchmark::DoNotOptimize(events->Raycast({960, 540}));
}
BENCHMARK(BM_HitTest);

}  // namespace

BENCHMARK_MAIN();

// One frame of the main menu with the multiplayer panel open on its table chooser, and one of the
// bare menu while its tile wave turns: the engine's frame (input, updates, layout) and the
// software renderer drawing it at 1920 x 1080.
#include "application/localization/LocalizationManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/runtime/UiSystems.h"
#include "engine/ui/Button.h"
#include "foundation/container/ContainerManager.h"
#include "platform/files/DataFolder.h"
#include "platform/storage/KeyValueStore.h"
#include "scenes/SceneRegistry.h"
#include "ui/lobby/effects/LSEffecNode.h"
#include "ui/lobby/settings/MultiplayerSettingsView.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// The main menu loaded in an engine of its own, over a data folder made for the run.
struct LoadedMenu {
    explicit LoadedMenu(const std::string& name) {
        engine::Log::SetQuiet(true);
        folder = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        platform::DataFolder::SetPath(folder);
        platform::KeyValueStore::OpenCurrent(folder);
        engine::Screen::SetSize(1920, 1080);
        engine::InstallUiSystems(engine);
        Container::ContainerManager::Add<Tessary::Localization::LocalizationManager>(
            std::make_shared<Tessary::Localization::LocalizationManager>());
        scenes::RegisterScenes(engine.Scenes());
        engine.Scenes().LoadScene("MainMenu");
    }
    ~LoadedMenu() {
        engine.Scenes().DestroyAll();
        Container::ContainerManager::Clear();
        platform::KeyValueStore::CloseCurrent();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    engine::Engine engine;
};

struct MenuOnTables : LoadedMenu {
    MenuOnTables() : LoadedMenu("menu-bench") {
        engine.Step(1.0 / 60);
        // The panel opened as a signed-in player opens it, then the public path to the tables.
        for (const char* path : {"Panels/MultiplayerSettings/Card/RoomTypeButtons/PublicRoom",
                                 "Panels/MultiplayerSettings/Card/PublicOptions/GameTypeOptions/Option0",
                                 "Panels/MultiplayerSettings/Card/PublicOptions/PlayersOptions/Option1"}) {
            if (std::string(path).find("RoomTypeButtons") != std::string::npos) Show("Panels/MultiplayerSettings");
            Press(path);
            engine.Step(1.0 / 60);
        }
        engine.Step(1.0 / 60);
    }
    static engine::GameObject* At(const std::string& path) {
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        return root ? root->FindChild(path) : nullptr;
    }
    static void Show(const std::string& path) {
        if (auto* o = At(path))
            if (auto* view = o->GetComponent<Tessary::UI::MultiplayerSettingsView>()) view->Show();
    }
    static void Press(const std::string& path) {
        if (auto* o = At(path))
            if (auto* button = o->GetComponent<engine::Button>()) button->Press();
    }
    bool TablesShown() const {
        auto* tables = At("Panels/MultiplayerSettings/Card/PublicOptions/ChooseTable/CoinsTables/Table0");
        return tables && tables->ActiveInHierarchy();
    }
};

// Frames of the menu with the table chooser open: stepped and drawn. `whole` redraws the whole
// window every frame, as when everything changed (the chooser just opened, the window resized);
// otherwise only what changed since the last frame is drawn.
void MenuFrames(benchmark::State& state, bool whole) {
    MenuOnTables menu;
    if (!menu.TablesShown()) {
        state.SkipWithError("the table chooser did not open");
        return;
    }
    engine::SurfaceRenderTarget target(1920, 1080);
    engine::CanvasRenderer renderer;
    // The textures are made on the first frame drawn, as in a window that shows the menu already.
    renderer.Render(menu.engine.Scenes(), target);
    for (auto _ : state) {
        menu.engine.Step(1.0 / 60);
        if (whole) renderer.Invalidate();
        renderer.Render(menu.engine.Scenes(), target);
    }
    state.counters["target_ms"] = 16;
}
void BM_MenuFrameWithTheTableChooser1080p(benchmark::State& state) { MenuFrames(state, false); }
BENCHMARK(BM_MenuFrameWithTheTableChooser1080p)->Unit(benchmark::kMillisecond);
void BM_MenuWholeFrameWithTheTableChooser1080p(benchmark::State& state) { MenuFrames(state, true); }
BENCHMARK(BM_MenuWholeFrameWithTheTableChooser1080p)->Unit(benchmark::kMillisecond);

// The two halves of that frame apart: the engine's step (layout included), and the drawing.
void BM_MenuStepWithTheTableChooser(benchmark::State& state) {
    MenuOnTables menu;
    for (auto _ : state) menu.engine.Step(1.0 / 60);
}
BENCHMARK(BM_MenuStepWithTheTableChooser)->Unit(benchmark::kMillisecond);

void BM_MenuDrawWithTheTableChooser1080p(benchmark::State& state) {
    MenuOnTables menu;
    engine::SurfaceRenderTarget target(1920, 1080);
    engine::CanvasRenderer renderer;
    renderer.Render(menu.engine.Scenes(), target);
    for (auto _ : state) renderer.Render(menu.engine.Scenes(), target);
}
BENCHMARK(BM_MenuDrawWithTheTableChooser1080p)->Unit(benchmark::kMillisecond);

// The bare menu, its tile wave started (a stage begins on the second frame and then every 5 s).
struct MenuWithTheWave : LoadedMenu {
    MenuWithTheWave() : LoadedMenu("menu-wave-bench") {
        if (engine::GameObject* wave = engine::GameObject::Find("TileWave")) nodes = wave->GetComponentsInChildren<LSEffecNode>();
        engine.Step(1.0 / 60);
        engine.Step(1.0 / 60);
    }
    bool Turning() const {
        for (const LSEffecNode* node : nodes)
            if (node->isEnabled) return true;
        return false;
    }
    // Steps on to the next frame in which a tile turns; false when none does within two stages.
    bool StepToATurn() {
        for (int i = 0; i < 600 && !Turning(); ++i) engine.Step(1.0 / 60);
        return Turning();
    }

    std::vector<LSEffecNode*> nodes;
};

// Frames of the menu while tiles of its wave turn, stepped and drawn; `whole` as above. Only such
// frames are timed: between two stages the wave rests for seconds.
void WaveFrames(benchmark::State& state, bool whole) {
    MenuWithTheWave menu;
    if (menu.nodes.empty() || !menu.StepToATurn()) {
        state.SkipWithError("the tile wave did not turn");
        return;
    }
    engine::SurfaceRenderTarget target(1920, 1080);
    engine::CanvasRenderer renderer;
    for (auto _ : state) {
        menu.engine.Step(1.0 / 60);
        if (whole) renderer.Invalidate();
        renderer.Render(menu.engine.Scenes(), target);
        if (!menu.Turning()) {
            state.PauseTiming();
            menu.StepToATurn();
            state.ResumeTiming();
        }
    }
    state.counters["target_ms"] = 16;
}
void BM_MenuFrameWithTheTileWave1080p(benchmark::State& state) { WaveFrames(state, false); }
BENCHMARK(BM_MenuFrameWithTheTileWave1080p)->Unit(benchmark::kMillisecond);
void BM_MenuWholeFrameWithTheTileWave1080p(benchmark::State& state) { WaveFrames(state, true); }
BENCHMARK(BM_MenuWholeFrameWithTheTileWave1080p)->Unit(benchmark::kMillisecond);

// A target that draws nothing but tells, as the window does, what opaque quads hide and that it
// keeps its pixels: frames through it cost what the engine itself spends on a frame (the step,
// the recording, the comparison with the last frame, the occlusion, the replay of the damaged
// part), without the pixels' own cost, which the rasteriser's benchmarks measure.
class EngineShareTarget final : public engine::RenderTarget {
public:
    glm::ivec2 PixelSize() const override { return pixels.PixelSize(); }
    void BeginFrame(const engine::Color&) override {}
    void SetClip(const std::optional<engine::PixelRect>&) override {}
    void DrawTriangles(const engine::SpriteHandle&, std::span<const engine::Vertex>, std::span<const int>) override {}
    void DrawQuad(const engine::SpriteHandle&, std::span<const engine::Vertex, 4>) override {}
    std::optional<engine::PixelRect> OpaqueArea(const engine::SpriteHandle& sprite,
                                                std::span<const engine::Vertex, 4> corners) override {
        return pixels.OpaqueArea(sprite, corners);
    }
    bool KeepsFrame() const override { return true; }
    void EndFrame() override {}

private:
    engine::SurfaceRenderTarget pixels{1920, 1080};
};

// Overwrites more memory than the processor's caches hold, as the 16 ms between two frames of a
// program do on a busy machine: what a frame touches comes from memory again.
void EvictCaches() {
    static std::vector<char> other(64 << 20);
    for (std::size_t i = 0; i < other.size(); i += 64) ++other[i];
    benchmark::DoNotOptimize(other.data());
}

// The engine's own share of the frames of the bare menu, 60 a second of game time as a window
// makes them: `wave` times only frames in which tiles turn, otherwise only those between two
// stages, in which the coin in the top bar spins alone. `cold` evicts the caches before each
// frame, which is what a window's frames meet.
void EngineShareFrames(benchmark::State& state, bool wave, bool cold) {
    MenuWithTheWave menu;
    if (menu.nodes.empty() || !menu.StepToATurn()) {
        state.SkipWithError("the tile wave did not turn");
        return;
    }
    EngineShareTarget target;
    engine::CanvasRenderer renderer;
    renderer.Render(menu.engine.Scenes(), target);
    long long drawn = 0, frames = 0;
    for (auto _ : state) {
        if (menu.Turning() != wave) {
            state.PauseTiming();
            for (int i = 0; i < 600 && menu.Turning() != wave; ++i) {
                menu.engine.Step(1.0 / 60);
                renderer.Render(menu.engine.Scenes(), target);
            }
            state.ResumeTiming();
        }
        if (cold) {
            state.PauseTiming();
            EvictCaches();
            state.ResumeTiming();
        }
        menu.engine.Step(1.0 / 60);
        drawn += renderer.Render(menu.engine.Scenes(), target) ? 1 : 0;
        ++frames;
    }
    state.counters["drawn_share"] = frames ? static_cast<double>(drawn) / static_cast<double>(frames) : 0.0;
}
void BM_MenuEngineShareWhileTheWaveTurns(benchmark::State& state) { EngineShareFrames(state, true, false); }
BENCHMARK(BM_MenuEngineShareWhileTheWaveTurns)->Unit(benchmark::kMicrosecond);
void BM_MenuEngineShareWhileTheCoinSpins(benchmark::State& state) { EngineShareFrames(state, false, false); }
BENCHMARK(BM_MenuEngineShareWhileTheCoinSpins)->Unit(benchmark::kMicrosecond);
void BM_MenuEngineShareColdWhileTheWaveTurns(benchmark::State& state) { EngineShareFrames(state, true, true); }
BENCHMARK(BM_MenuEngineShareColdWhileTheWaveTurns)->Unit(benchmark::kMicrosecond);
void BM_MenuEngineShareColdWhileTheCoinSpins(benchmark::State& state) { EngineShareFrames(state, false, true); }
BENCHMARK(BM_MenuEngineShareColdWhileTheCoinSpins)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

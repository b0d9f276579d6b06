#include "app/src/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/SceneRegistry.h"

#include <chrono>
#include <thread>

namespace app {
namespace {

// Steps the engine on the real clock at about 60 frames a second until it quits or a limit hits.
void RunHeadless(engine::Engine& engine, const AppSettings& settings) {
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    auto start = clock::now();
    auto last = start;
    long long frames = 0;
    while (!engine.QuitRequested()) {
        if (settings.frames && frames >= *settings.frames) break;
        if (settings.seconds && std::chrono::duration<double>(clock::now() - start).count() >= *settings.seconds) break;
        auto now = clock::now();
        engine.Step(std::chrono::duration<double>(now - last).count());
        last = now;
        ++frames;
        std::this_thread::sleep_until(now + frame);
    }
}

}  // namespace

int RunApplication(const AppSettings& settings) {
    engine::Log::SetSinkLevel(settings.logLevel);
    engine::Engine engine;
    scenes::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadScene(scenes::kStartScene);
    RunHeadless(engine, settings);
    engine.Quit();
    return 0;
}

}  // namespace app

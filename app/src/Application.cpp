#include "app/src/Application.h"

#include "application/localization/LoadLocalizationsState.h"
#include "application/launcher/ApplicationLauncher.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/UiSystems.h"
#include "engine/WindowRunner.h"
#include "platform/device/Device.h"
#include "platform/files/DataFolder.h"
#include "platform/net/TlsTrust.h"
#include "scenes/SceneRegistry.h"

#include <chrono>
#include <memory>
#include <thread>

namespace app {
namespace {

// Steps frames on the real clock at about 60 a second (a window also paces by its display) until
// the application quits or the frame or time limit is reached.
void RunFrames(engine::Engine& engine, engine::WindowRunner* window, const AppSettings& settings) {
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    auto start = clock::now();
    auto last = start;
    long long frames = 0;
    while (!engine.QuitRequested()) {
        if (settings.frames && frames >= *settings.frames) break;
        if (settings.seconds && std::chrono::duration<double>(clock::now() - start).count() >= *settings.seconds) break;
        auto now = clock::now();
        double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        ++frames;
        if (window) {
            if (!window->RunFrame(seconds)) break;
        } else {
            engine.Step(seconds);
        }
        std::this_thread::sleep_until(now + frame);
    }
}

// Hands each setting to the layer that uses it.
void ApplySettings(const AppSettings& settings) {
    engine::Log::SetSinkLevel(settings.logLevel);
    platform::DataFolder::SetPath(settings.dataDir);
    if (!settings.caFile.empty()) platform::TlsTrust::SetExtraCaFile(settings.caFile.string());
}

}  // namespace

int RunApplication(const AppSettings& settings) {
    engine::Log::SetSinkLevel(settings.logLevel);
    Tessary::Localization::LoadLocalizationsState::SetAdminServer(settings.adminServer);
    engine::Engine engine;
    engine::InstallUiSystems(engine);
    scenes::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadScene(scenes::kStartScene);
    std::unique_ptr<engine::WindowRunner> window;
    if (!settings.headless) {
        window = std::make_unique<engine::WindowRunner>(engine);
        if (!window->Open()) {
            engine::Log::Warning("No display to open a window on; running headless");
            window.reset();
        }
    }
    RunFrames(engine, window.get(), settings);
    engine.Quit();
    window.reset();
    platform::Device::SetQuitHook(nullptr);
    return 0;
}

}  // namespace app

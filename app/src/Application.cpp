#include "app/src/Application.h"

#include "application/localization/LoadLocalizationsState.h"
#include "application/launcher/ApplicationLauncher.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/device/Device.h"
#include "platform/files/DataFolder.h"
#include "platform/net/TlsTrust.h"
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
    scenes::RegisterScenes(engine.Scenes());
    engine.Scenes().LoadScene(scenes::kStartScene);
    RunHeadless(engine, settings);
    engine.Quit();
    platform::Device::SetQuitHook(nullptr);
    return 0;
}

}  // namespace app

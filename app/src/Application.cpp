#include "app/src/Application.h"

#include "application/advertisement/AdvertisementManager.h"
#include "application/advertisement/LocalAdvertisementProvider.h"
#include "application/advertisement/ProductIds.h"
#include "application/launcher/ApplicationLauncher.h"
#include "application/localization/LocationDetector.h"
#include "application/localization/Translate.h"
#include "application/services/ShellHooks.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameSleep.h"
#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/render/Sprites.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/SceneDump.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/runtime/UiSystems.h"
#include "engine/runtime/WindowRunner.h"
#include "platform/device/Device.h"
#include "platform/files/DataFolder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TlsTrust.h"
#include "server/account/ApplicationManager.h"
#include "server/commands/RestAddress.h"
#include "server/link/GoConnector.h"
#include "server/offline/OfflineServerManager.h"
#include "scenes/DeveloperTools.h"
#include "scenes/SceneRegistry.h"

#include <SDL2/SDL_hints.h>

#include <chrono>
#include <memory>

namespace app {
namespace {

// Steps frames on the real clock at about 60 a second (a window also paces by its display) until
// the application quits or the frame or time limit is reached. Without a window, work posted to
// the main thread or a wake (a received server text) ends the pause early: start-up's steps each
// wait for such news, and would otherwise each cost a whole frame more.
void RunFrames(engine::Engine& engine, engine::WindowRunner* window, const AppSettings& settings,
               const FrameHook& beforeFrame) {
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::microseconds(16667);
    engine::FrameSleep pause;
    // A window wakes by its own event; the hook goes with the pause it points at.
    struct WakeHook {
        bool installed;
        ~WakeHook() {
            if (installed) engine::MainThread::SetWakeHook(nullptr);
        }
    } hook{window == nullptr};
    if (hook.installed) engine::MainThread::SetWakeHook([&pause] { pause.Wake(); });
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
        if (beforeFrame) beforeFrame(engine);
        if (window) {
            if (!window->RunFrame(seconds)) break;
            window->WaitForNextFrame(now + frame);
        } else {
            engine.Step(seconds);
            // A scene load asked for this frame applies in the next one: no need to wait for it.
            if (!engine.Scenes().LoadPending()) pause.SleepUntil(now + frame);
        }
    }
}

// Lays out and draws what the loaded scenes show now, outside the frame loop.
void DrawFrameNow(engine::Engine& engine) {
    engine::LayoutSystem::Run(engine.Scenes());
    if (auto* render = engine.GetSystem<engine::RenderSystem>()) render->OnRender();
}

}  // namespace

void ApplySettings(const AppSettings& settings) {
    engine::Log::SetSinkLevel(settings.logLevel);
    platform::DataFolder::SetPath(settings.dataDir);
    engine::Sprites::SetDiskCache(platform::DataFolder::Path() / "sprites");
    if (!settings.caFile.empty()) platform::TlsTrust::SetExtraCaFile(settings.caFile.string());
    if (!settings.server.empty()) Tessary::Server::GoConnector::IP() = settings.server;
    if (settings.tcpPort) Tessary::Server::GoConnector::PORT() = std::to_string(*settings.tcpPort);
    if (settings.transport == "tcp") Tessary::Server::GoConnector::PROTOCOL() = Tessary::Server::ProtocolTypes::TCP;
    if (settings.transport == "ws") Tessary::Server::GoConnector::PROTOCOL() = Tessary::Server::ProtocolTypes::WEB_SOCKET;
    if (settings.transport == "ws2") Tessary::Server::GoConnector::PROTOCOL() = Tessary::Server::ProtocolTypes::WEB_SOCKET2;
    if (!settings.adminServer.empty()) Tessary::Server::Commands::RestAddress::SetAdminServer(settings.adminServer);
    if (!settings.storeUrl.empty()) Tessary::Application::UpdateCheckerView::SetStoreUrl(settings.storeUrl);
    if (!settings.adsAppId.empty()) Tessary::Application::AdvertisementManager::APP_ID() = settings.adsAppId;
    auto& ads = Tessary::Application::LocalAdvertisementProvider::Settings();
    if (settings.adsAvailable) ads.available = *settings.adsAvailable;
    if (settings.adsFill) ads.fill = *settings.adsFill;
    if (settings.adsVideoSeconds) ads.rewardedVideoSeconds = *settings.adsVideoSeconds;
    if (!settings.productPrefix.empty()) Tessary::Application::ProductIds::Prefix() = settings.productPrefix;
    if (settings.sound) Tessary::Application::ApplicationManager::StartUpSoundsOn() = *settings.sound;
    if (settings.statsSource == "offline")
        OfflineServer::OfflineServerManager::STATS_SOURCE() = OfflineServer::StatsSource::offline;
    Tessary::Localization::LocationDetector::LOCATION_SERVICE_URL() = settings.locationService;
    Tessary::Localization::Translate::TRANSLATION_HOST() = settings.translationHost;
    platform::HttpSettings http;
    auto milliseconds = [](double s) { return std::chrono::milliseconds(static_cast<long long>(s * 1000)); };
    if (settings.restConnectTimeout) http.connectTimeout = milliseconds(*settings.restConnectTimeout);
    if (settings.restTotalTimeout) http.totalTimeout = milliseconds(*settings.restTotalTimeout);
    platform::HttpClient::SetSettings(http);
}

int RunApplication(const AppSettings& settings) { return RunApplication(settings, nullptr); }

int RunApplication(const AppSettings& settings, const FrameHook& beforeFrame) {
    ApplySettings(settings);
    // Starting SDL's sound starts its events too, which turn SIGINT and SIGTERM into a quit event;
    // without a window nothing reads it, and a stopped program would run on to its time limit.
    if (settings.headless) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    engine::AudioSystem::Open({.headless = settings.headless});
    engine::Engine engine;
    platform::Device::SetQuitHook([&engine] { engine.Quit(); });
    Tessary::Application::ApplicationLauncher::PrepareProcess() = [] { platform::Device::SetKeepScreenAwake(true); };
    Tessary::Application::InstallShellHooks();
    engine::InstallUiSystems(engine);
    scenes::RegisterScenes(engine.Scenes());
    // The window opens before the start-up scene loads: start-up's first states block on the
    // sign-in, and the player sees the loading overlay meanwhile, not nothing.
    std::unique_ptr<engine::WindowRunner> window;
    if (!settings.headless) {
        window = std::make_unique<engine::WindowRunner>(engine);
        if (!window->Open()) {
            engine::Log::Warning("No display to open a window on; running headless");
            window.reset();
        }
    }
    if (window)
        Tessary::Application::ApplicationLauncher::ShowFrameNow() = [&engine, &window] {
            window->ReadEvents();
            DrawFrameNow(engine);
        };
    scenes::DeveloperToolsOptions tools{settings.devServerPicker, settings.devDebugText, settings.devTcpServer};
    engine.Scenes().LoadScene(scenes::StartSceneName(tools));
    scenes::InstallDeveloperTools(tools);
    RunFrames(engine, window.get(), settings, beforeFrame);
    if (!settings.dumpScene.empty()) engine::SceneDump::Write(engine, settings.dumpScene);
    engine.Quit();
    Tessary::Application::ApplicationLauncher::ShowFrameNow() = nullptr;
    window.reset();
    engine::AudioSystem::Close();
    platform::Device::SetQuitHook(nullptr);
    return 0;
}

}  // namespace app

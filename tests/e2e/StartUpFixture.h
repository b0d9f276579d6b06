#pragma once

#include "application/localization/LoadLocalizationsState.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/ShellHooks.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/runtime/UiSystems.h"
#include "foundation/container/ContainerManager.h"
#include "platform/net/TlsTrust.h"
#include "scenes/SceneRegistry.h"
#include "server/commands/RestAddress.h"
#include "server/link/GoConnector.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/src/AccountService.h"
#include "tools/testserver/src/TestServer.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// The whole client in-process (its engine, scenes and start-up sequence) against the test game
// server on loopback, over real TLS sockets. The engine's clock is stepped in large frames while
// real time passes only for the network, so the watchdog's minute takes a second.
class StartUpFixture : public EngineFixture {
protected:
    StartUpFixture() {
        server.Start();
        accounts = testserver::AccountService::Install(server);
        Tessary::Server::GoConnector::IP() = server.TlsAddress();
        platform::TlsTrust::SetExtraCaFile(server.CaFile());
        std::string admin = "http://127.0.0.1:" + std::to_string(server.AdminPort());
        Tessary::Server::Commands::RestAddress::SetAdminServer(admin);
        Tessary::Localization::LoadLocalizationsState::SetAdminServer(admin);
        engine::InstallUiSystems(Engine());
        Tessary::Application::InstallShellHooks();
        scenes::RegisterScenes(Scenes());
    }
    ~StartUpFixture() override {
        Container::ContainerManager::Clear();
        server.Stop();
        platform::TlsTrust::SetExtraCaFile("");
    }

    void StartClient() { Scenes().LoadScene(scenes::kStartScene); }

    // Steps frames of `frameSeconds` game time, pausing a little real time between them for the
    // network, until `done` holds; false when `realTimeout` passed first.
    bool RunUntil(const std::function<bool()>& done, double frameSeconds = 0.05,
                  std::chrono::milliseconds realTimeout = std::chrono::seconds(20)) {
        auto end = std::chrono::steady_clock::now() + realTimeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Engine().Step(frameSeconds);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool InMainMenu() const { return const_cast<StartUpFixture*>(this)->Scenes().ActiveSceneName() == "MainMenu"; }

    template <typename T>
    static T* Service() {
        using Container::ContainerManager;
        return ContainerManager::Contains<T>() ? ContainerManager::Get<T>().get() : nullptr;
    }
    bool ConnectionLostShown() const {
        auto* view = Service<Tessary::Application::ConnectionLostView>();
        return view && view->ObjectToHide()->ActiveSelf();
    }
    bool PopupShown() const {
        auto* view = Service<Tessary::Application::ConnectionLostView>();
        return view && view->pureConnectionPopup->ActiveSelf();
    }
    bool UpdateScreenShown() const {
        auto* view = Service<Tessary::Application::UpdateCheckerView>();
        return view && view->ObjectToHide()->ActiveSelf();
    }

    // The record's entries of one kind ("http", "upgrade", "in", "out", ...).
    std::vector<testserver::RecordEntry> Entries(const std::string& kind) const {
        std::vector<testserver::RecordEntry> out;
        for (const auto& e : server.Record())
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    TempDataFolder data;
    testserver::TestServer server;
    std::shared_ptr<testserver::AccountService> accounts;
};

}  // namespace testsupport

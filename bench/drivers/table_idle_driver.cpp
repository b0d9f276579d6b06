// The real program (its settings, start-up, scenes and window runner) steered to a game table as
// a player would get there: from the main menu, a touch on "Singleplayer", a game type and a
// player count, by simulated pointer presses at the buttons' middles. Once the round is dealt it
// prints one line to stdout and touches nothing more, so a script can measure what the program
// costs sitting still at the table (bench/table-footprint). Flags: the program's own, plus
// --game-slot N and --players-slot N (the options' order on the menu; default 1 and 2).
#include "app/src/AppSettings.h"
#include "app/src/Application.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/SimulatedInput.h"
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "server/data/Player.h"
#include "server/data/User.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using clock_type = std::chrono::steady_clock;

// Steps from the menu to the table, one per call, each once what it waits for is on screen.
// Main thread only (it runs inside the program's frame loop).
class TableDriver {
public:
    TableDriver(int gameSlot, int playersSlot) {
        const std::string sp = "Panels/SingleplayerSettings/Card/OptionsBackground/";
        taps = {"MainMenu/MenuButtons/Singleplayer", sp + "GameTypeOptions/Option" + std::to_string(gameSlot),
                sp + "PlayersOptions/Option" + std::to_string(playersSlot)};
    }

    void BeforeFrame(engine::Engine& engine) {
        if (done) return;
        auto now = clock_type::now();
        if (now - started > std::chrono::seconds(40)) return Finish(engine, "TABLE_IDLE_DRIVER failed: the table was not reached");
        if (next < taps.size()) return TapNext(engine, now);
        auto* table = Tessary::Gameplay::Prototype::prototype().Get();
        if (engine.Scenes().ActiveSceneName() != "Game" || !table || !table->ActiveUser()) return;
        auto active = table->ActiveUser();
        int local = LocalId();
        bool localTurn = active->user && active->user->id == local;
        std::printf("TABLE_IDLE_DRIVER at the table: %s to move\n", localTurn ? "the local player" : "another seat");
        std::fflush(stdout);
        done = true;
    }

private:
    // Taps the next button once the menu is ready and the button is shown, a little after the
    // last tap (panels slide in).
    void TapNext(engine::Engine& engine, clock_type::time_point now) {
        if (engine.Scenes().ActiveSceneName() != "MainMenu" || !OverlayHidden()) return;
        if (now - lastTap < std::chrono::milliseconds(700)) return;
        engine::GameObject* root = engine::GameObject::Find("MainMenuCanvas");
        engine::GameObject* button = root ? root->FindChild(taps[next]) : nullptr;
        if (!button || !button->ActiveInHierarchy()) return;
        engine::SimulatedInput::ClickOn(*button);
        lastTap = now;
        ++next;
    }

    static bool OverlayHidden() {
        using Container::ContainerManager;
        using Tessary::Application::SceneLoadingView;
        if (!ContainerManager::Contains<SceneLoadingView>()) return true;
        return !ContainerManager::Get<SceneLoadingView>()->GetGameObject().ActiveSelf();
    }

    static int LocalId() {
        using Container::ContainerManager;
        using Tessary::Application::ApplicationManager;
        if (!ContainerManager::Contains<ApplicationManager>()) return 0;
        const auto& account = ContainerManager::Get<ApplicationManager>()->PlayerAccount();
        return account ? account->PlayerId() : 0;
    }

    void Finish(engine::Engine& engine, const char* line) {
        std::printf("%s\n", line);
        std::fflush(stdout);
        done = true;
        engine.Quit();
    }

    std::vector<std::string> taps;
    std::size_t next = 0;
    clock_type::time_point started = clock_type::now();
    clock_type::time_point lastTap = started;
    bool done = false;
};

// Takes the driver's own flags out of `args`; the rest are the program's.
int TakeFlag(std::vector<std::string>& args, const std::string& name, int fallback) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == name) {
            int value = std::stoi(args[i + 1]);
            args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return value;
        }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int gameSlot = TakeFlag(args, "--game-slot", 1);
    int playersSlot = TakeFlag(args, "--players-slot", 2);
    auto result = app::ReadSettings(std::nullopt, args);
    if (!result.Ok()) {
        for (const auto& error : result.errors) std::fprintf(stderr, "table-idle-driver: %s\n", error.c_str());
        return 2;
    }
    TableDriver driver(gameSlot, playersSlot);
    return app::RunApplication(result.settings, [&driver](engine::Engine& engine) { driver.BeforeFrame(engine); });
}

/*
 * Counts faults of the game scene and answers each with a reload, a delayed reload or an exit to
 * the menu. Request does the counting and chooses; OnSceneLoaded, connected to the running engine,
 * closes the recovery when a scene arrives. All of it shares one State, which also keeps the
 * pending timer, the paused watchdog and the table controller's hooks.
 */
#include "application/scenes/GameSceneRecovery.h"

#include "application/scenes/SceneLoadingView.h"
#include "application/scenes/ScenesLoader.h"
#include "application/services/ConnectionLostView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Subscription.h"
#include "engine/core/Time.h"
#include "foundation/container/ContainerManager.h"
#include "server/link/ServerBase.h"

#include <cmath>

namespace Tessary::Application {
namespace {

using Container::ContainerManager;

struct State {
    int streak = 0;
    double lastRequest = 0;
    bool pending = false;
    bool watchdogPaused = false;
    engine::Subscription wait;
    engine::Engine* listenedEngine = nullptr;
    engine::ScopedConnection loaded;
    const void* hooksOwner = nullptr;
    std::function<void()> unsubscribe;
    std::function<void()> quit;
};

// On a reset the timer and the scene connection are ended first, then the streak, flags and hooks
// go back to their defaults.
State& Current() {
    static State state = [] {
        engine::ProcessState::AddResetHook("GameSceneRecovery", [] {
            State& s = Current();
            s.wait.Cancel();
            s.loaded.Disconnect();
            s = State();
        });
        return State();
    }();
    return state;
}

// Kept outside State with a hook of its own, so a shortened wait goes back to 2 s on a reset.
double& FirstWait() {
    static double seconds = [] {
        engine::ProcessState::AddResetHook("GameSceneRecovery.FirstWaitSeconds", [] { FirstWait() = 2.0; });
        return 2.0;
    }();
    return seconds;
}

// The arrival of "Game" keeps the streak, since it is the result of the reload itself; clearing it
// there would hold the count at 1 and no wait would ever be reached. The timer is cancelled so
// that a delayed reload cannot pull the player out of a scene loaded meanwhile.
void OnSceneLoaded(const std::string& scene) {
    State& s = Current();
    s.pending = false;
    s.wait.Cancel();
    if (scene != "Game") s.streak = 0;
    if (s.watchdogPaused) {
        s.watchdogPaused = false;
        if (auto watchdog = ContainerManager::Registered<ConnectionLostView>()) watchdog->EnableConnectionCheck();
    }
}

// Follows the scene loads of the running engine (a new engine in tests starts a new follow).
void ListenToSceneLoads() {
    State& s = Current();
    auto* engine = engine::Engine::Current();
    if (!engine || s.listenedEngine == engine) return;
    s.listenedEngine = engine;
    s.loaded = engine->Scenes().SceneLoaded.Add([](const std::string& scene) { OnSceneLoaded(scene); });
}

// The timer calls this seconds after Request, so the time scale is set again here in case it has
// changed during the wait.
void Reload() {
    engine::Time::SetTimeScale(1.0);
    ScenesLoader::LoadScene(ApplicationScenes::Game, LoadingType::Default, true);
}

// The quit hook, when set, replaces the direct way out entirely. Only a scene load clears the
// pending flag, so the hook has to lead to one or later requests stay ignored.
void GiveUp() {
    State& s = Current();
    engine::Log::Warning(engine::Format("The game scene failed {0} times in a row; leaving the table", s.streak));
    if (s.quit) {
        s.quit();
        return;
    }
    if (auto server = ContainerManager::Registered<Server::ServerBase>()) server->LeaveRoom();
    ScenesLoader::LoadScene(ApplicationScenes::MainMenu, LoadingType::Default, true);
}

}  // namespace

double& GameSceneRecovery::FirstWaitSeconds() { return FirstWait(); }

void GameSceneRecovery::Request() {
    State& s = Current();
    if (s.pending) return;
    // Must come before the flag is set, because the scene listener is what clears it.
    ListenToSceneLoads();
    double now = engine::Time::RealNow();
    // The gap is measured from the previous request, not from the start of the streak: 25 s later
    // adds one, exactly 30 s later starts again at 1.
    s.streak = s.streak > 0 && now - s.lastRequest < STREAK_SECONDS ? s.streak + 1 : 1;
    s.lastRequest = now;
    s.pending = true;
    engine::Time::SetTimeScale(1.0);
    if (s.streak <= RELOADS_AT_ONCE) {
        Reload();
        return;
    }
    if (s.streak > LAST_RELOAD) {
        GiveUp();
        return;
    }
    // Waiting gives the server time; meanwhile the table hears nothing and the overlay covers it.
    if (s.unsubscribe) s.unsubscribe();
    if (auto overlay = ContainerManager::Registered<SceneLoadingView>()) overlay->Show(LoadingType::Default);
    // The exponent starts at 0 for the first delayed reload: streak 4 gives 2 s, 5 gives 4 s and 6
    // gives 8 s.
    double seconds = FirstWait() * std::pow(2.0, s.streak - RELOADS_AT_ONCE - 1);
    // The timer is kept in the state so that OnSceneLoaded can cancel it.
    if (auto* engine = engine::Engine::Current())
        s.wait = engine->GetScheduler().After(seconds, [] { Reload(); }, engine::Clock::Real);
}

// The listener is connected first because it turns the watchdog on again. The flag is set even
// without a registered watchdog; whichever one is registered when the scene arrives is enabled.
void GameSceneRecovery::PauseWatchdogUntilNextScene() {
    ListenToSceneLoads();
    if (auto watchdog = ContainerManager::Registered<ConnectionLostView>()) watchdog->DisableConnectionCheck();
    Current().watchdogPaused = true;
}

void GameSceneRecovery::SetTableHooks(const void* owner, std::function<void()> unsubscribe,
                                      std::function<void()> quit) {
    State& s = Current();
    s.hooksOwner = owner;
    s.unsubscribe = std::move(unsubscribe);
    s.quit = std::move(quit);
}

// A controller that goes away after its successor has set new hooks does not match the owner, so
// it cannot wipe them.
void GameSceneRecovery::ClearTableHooks(const void* owner) {
    State& s = Current();
    if (s.hooksOwner != owner) return;
    s.hooksOwner = nullptr;
    s.unsubscribe = nullptr;
    s.quit = nullptr;
}

int GameSceneRecovery::Streak() { return Current().streak; }

bool GameSceneRecovery::Pending() { return Current().pending; }

}  // namespace Tessary::Application

#pragma once

#include <functional>

namespace Tessary::Application {

// The one way the game scene recovers from a fault: an error line logged in it, the server's
// "error" at the table, and a handler that finds the table out of step with the server all come
// here. Recoveries less than 30 s apart (real time) form a streak: the 1st to 3rd reload the
// scene at once; the 4th to 6th first wait 2, 4 and 8 s of real time behind the loading
// overlay, with the table controller no longer listening; the 7th gives up with a warning and
// leaves the table for the main menu. A request while one is pending (until the next scene has
// loaded) is ignored; the load of another scene ends the streak. Each reload puts the time scale
// back to 1. Static; main thread only.
class GameSceneRecovery {
public:
    static constexpr double STREAK_SECONDS = 30.0;
    static constexpr int RELOADS_AT_ONCE = 3;
    static constexpr int LAST_RELOAD = 6;

    // The first wait of a streak, doubled for each later one (2 s; tests shorten it).
    static double& FirstWaitSeconds();

    // Recovers the game scene (see the class comment).
    static void Request();
    // Stops the connection watchdog until the next scene has loaded, which starts it again.
    static void PauseWatchdogUntilNextScene();

    // What the live table controller does before a wait (stop listening) and to give up (leave
    // the table). Set by `owner`; cleared only by the same owner. Without them, giving up leaves
    // the room and loads the main menu directly.
    static void SetTableHooks(const void* owner, std::function<void()> unsubscribe, std::function<void()> quit);
    static void ClearTableHooks(const void* owner);

    // Recoveries in the current streak, and whether one is pending.
    static int Streak();
    static bool Pending();
};

}  // namespace Tessary::Application

#pragma once

#include "engine/core/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace Tessary::Gameplay::Handlers {

// The results shows a round-over or game-over handler has scheduled: one-shot timers in real
// time (the time scale does not slow them). The latest is the one Dispose cancels; an earlier
// one still fires unless everything pending is cancelled at once, as when the next round starts
// before it. Whatever is still pending when the owner goes is cancelled. Owned by its handler;
// main thread only.
class PendingShows {
public:
    PendingShows() = default;
    PendingShows(const PendingShows&) = delete;
    PendingShows& operator=(const PendingShows&) = delete;
    ~PendingShows() { CancelAll(); }

    // Runs `show` `seconds` of real time from now; it becomes the latest.
    void Schedule(double seconds, std::function<void()> show);
    // Cancels the latest show, when it is still pending.
    void CancelLatest();
    // Cancels every show still pending; true when there was one.
    bool CancelAll();
    // Whether any show is still pending.
    bool Pending() const;

private:
    engine::TaskHandle disposable;
    std::vector<engine::TaskHandle> earlier;
};

}  // namespace Tessary::Gameplay::Handlers

/*
 * Keeps the newest timer's handle apart from those still running before it, so that CancelLatest
 * can stop one show and CancelAll every one.
 */
#include "gameplay/handlers/PendingShows.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace Tessary::Gameplay::Handlers {

void PendingShows::Schedule(double seconds, std::function<void()> show) {
    auto* engine = engine::Engine::Current();
    if (!engine) return;
    // Fired and cancelled handles are dropped here, which keeps the list from growing with each
    // show scheduled.
    std::erase_if(earlier, [](const engine::TaskHandle& h) { return !h.Active(); });
    if (disposable.Active()) earlier.push_back(disposable);
    disposable = engine->GetScheduler().After(seconds, std::move(show), engine::Clock::Real).Release();
}

void PendingShows::CancelLatest() { disposable.Cancel(); }

bool PendingShows::CancelAll() {
    // Asked before the cancelling, since afterwards the answer would be false.
    bool pending = Pending();
    disposable.Cancel();
    for (auto& handle : earlier) handle.Cancel();
    earlier.clear();
    return pending;
}

bool PendingShows::Pending() const {
    return disposable.Active() ||
           std::any_of(earlier.begin(), earlier.end(), [](const engine::TaskHandle& h) { return h.Active(); });
}

}  // namespace Tessary::Gameplay::Handlers

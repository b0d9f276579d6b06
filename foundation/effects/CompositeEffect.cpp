/*
 * Starts all the children at once and times the end with a single scheduled call. Play sets that
 * call up after the stored duration, and Complete hands the effect back to its pool; Stop and
 * destruction cancel the call.
 */
#include "foundation/effects/CompositeEffect.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace Common::Effects {

// Children lasting 0.5, 1.2 and 0 seconds give 1.2; with no children it stays 0.
void CompositeEffect::OnCreated() {
    duration = 0.0f;
    for (const auto& child : effects)
        if (auto* effect = child.Get()) duration = std::max(duration, effect->Duration());
}

void CompositeEffect::Play() {
    disposable.Cancel();
    for (const auto& child : effects)
        if (auto* effect = child.Get()) effect->Play();
    if (auto* engine = engine::Engine::Current())
        disposable = engine->GetScheduler().After(duration, [this] { Complete(); });
}

void CompositeEffect::Complete() {
    // Moving from a std::function leaves it unspecified, hence the explicit reset below.
    auto completed = std::move(onComplete);
    onComplete = nullptr;
    if (completed) completed();
    RemoveObject();
}

void CompositeEffect::Stop() {
    for (const auto& child : effects)
        if (auto* effect = child.Get()) effect->Stop();
    disposable.Cancel();
}

void CompositeEffect::OnDestroyed() { disposable.Cancel(); }

}  // namespace Common::Effects

#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "foundation/effects/Effect.h"

#include <vector>

namespace Common::Effects {

// Plays its child effects together and, when the longest is over (in game time), completes:
// calls the completion of the play and goes back to its pool. Owns the pending completion.
// Owned by its GameObject; main thread only.
class CompositeEffect : public Effect {
public:
    // The children, set on the template.
    std::vector<engine::Ptr<Effect>> effects;

    using Effect::Play;
    // The longest child's duration, taken when the composite was created.
    float Duration() const override { return duration; }
    // Plays every child and schedules the completion (a pending one is replaced).
    void Play() override;
    // Stops every child and drops the pending completion: the composite stays out of its pool.
    void Stop() override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Complete();

    float duration = 0.0f;
    engine::Subscription disposable;
};

}  // namespace Common::Effects

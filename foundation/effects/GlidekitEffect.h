#pragma once

#include "engine/core/Ptr.h"
#include "engine/tween/TweenAnimation.h"
#include "foundation/effects/Effect.h"

namespace Common::Effects {

// A tween set up on the scene (a flourish of an interface element) played with its composite.
// Owned by its GameObject; main thread only.
class GlidekitEffect : public Effect {
public:
    // The animation, set on the template (usually with autoPlay off).
    engine::Ptr<engine::TweenAnimation> effect;

    using Effect::Play;
    // The animation's configured duration.
    float Duration() const override;
    // Restarts the animation from its start.
    void Play() override;
    // Halts the animation where it is (the tween facility has no pause: the running tween ends
    // without completing, and the next Play starts afresh).
    void Stop() override;
};

}  // namespace Common::Effects

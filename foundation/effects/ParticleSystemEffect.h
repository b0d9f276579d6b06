#pragma once

#include "engine/core/Ptr.h"
#include "engine/particles/ParticleSystem.h"
#include "foundation/effects/Effect.h"

namespace Common::Effects {

// A particle burst played with its composite. Owned by its GameObject; main thread only.
class ParticleSystemEffect : public Effect {
public:
    // The particle system, set on the template.
    engine::Ptr<engine::ParticleSystem> effect;

    using Effect::Play;
    // The emitting time plus the life of the last particles.
    float Duration() const override;
    void Play() override;
    void Stop() override;
};

}  // namespace Common::Effects

/*
 * Drives a particle system when one is set; 1 second of emission and 0.5 of particle life give a
 * duration of 1.5.
 */
#include "foundation/effects/ParticleSystemEffect.h"

namespace Common::Effects {

float ParticleSystemEffect::Duration() const {
    auto* system = effect.Get();
    return system ? static_cast<float>(system->duration + system->startLifetime) : 0.0f;
}

void ParticleSystemEffect::Play() {
    if (auto* system = effect.Get()) system->Play();
}

void ParticleSystemEffect::Stop() {
    if (auto* system = effect.Get()) system->Stop();
}

}  // namespace Common::Effects

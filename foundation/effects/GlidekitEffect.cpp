/*
 * Drives a tween animation through a reference that may be empty: the duration is then 0, and Play
 * and Stop do nothing.
 */
#include "foundation/effects/GlidekitEffect.h"

namespace Common::Effects {

float GlidekitEffect::Duration() const {
    auto* animation = effect.Get();
    return animation ? static_cast<float>(animation->duration) : 0.0f;
}

void GlidekitEffect::Play() {
    if (auto* animation = effect.Get()) animation->Restart();
}

void GlidekitEffect::Stop() {
    if (auto* animation = effect.Get()) {
        engine::Tween running = animation->Current();
        running.Kill();
    }
}

}  // namespace Common::Effects

/*
 * Keeps the completion before the virtual Play runs, so the derived effect already has it, and
 * drops it before the pool takes the effect back.
 */
#include "foundation/effects/Effect.h"

#include "engine/core/GameObject.h"

namespace Common::Effects {

void Effect::Play(std::function<void()> completed) {
    onComplete = std::move(completed);
    Play();
}

void Effect::RemoveObject() {
    onComplete = nullptr;
    if (auto* pool = expandablePool.Get()) pool->PutBack(this);
}

std::string Effect::ToString() const { return GetGameObject().Name(); }

}  // namespace Common::Effects

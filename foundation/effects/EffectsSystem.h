#pragma once

#include "engine/core/Component.h"
#include "foundation/container/IContainerItem.h"
#include "foundation/effects/Effect.h"
#include "foundation/effects/EffectData.h"
#include "foundation/pool/IPool.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Common::Effects {

// Plays effects by id: one pool of ready instances per entry, an instance taken at a place for
// each play. Registered in the container from its creation (replacing an earlier system) until
// it is destroyed or replaced. Owns the pools; the instances belong to the scene. Owned by its
// GameObject; main thread only.
class EffectsSystem : public engine::Component, public Container::IContainerItem {
public:
    // The entries, set on the scene before the system is created. An entry with an empty id or
    // an id met before is skipped with a warning.
    std::vector<EffectData> effects;

    std::type_index ItemType() const override { return typeid(EffectsSystem); }
    void Dispose() override {}

    // Plays `effectId` at this system's own world position (its pivot), without rotation.
    void Play(const std::string& effectId);
    // Plays `effectId` at `position` without rotation.
    void PlayAtPosition(const std::string& effectId, glm::vec3 position, std::function<void()> onComplete);
    // Plays `effectId` at `position` turned by `rotation`; `onComplete` runs when it is over. An
    // empty or unknown id does nothing (the callback never runs).
    void PlayAtPosition(const std::string& effectId, glm::vec3 position, glm::quat rotation,
                        std::function<void()> onComplete);

    // The pool of `effectId`, or null.
    std::shared_ptr<Pool::IPool<Effect>> PoolOf(const std::string& effectId) const;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    std::map<std::string, std::shared_ptr<Pool::IPool<Effect>>, std::less<>> effectsPools;
};

}  // namespace Common::Effects

#include "foundation/effects/EffectsSystem.h"

#include "engine/core/Log.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/pool/PoolHelper.h"

namespace Common::Effects {

using Container::ContainerManager;

void EffectsSystem::OnCreated() {
    ContainerManager::AddOrReplace<EffectsSystem>(ContainerManager::NonOwning(this));
    effectsPools.clear();
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const EffectData& entry = effects[i];
        // A mistake in the scene's list is a warning: an error at scene start would reload the
        // scene, which would meet the same list again.
        if (entry.Id.empty()) {
            engine::Log::Warning(engine::Format("Effect entry {0} has no id; it is skipped", i));
            continue;
        }
        if (effectsPools.contains(entry.Id)) {
            engine::Log::Warning(engine::Format("Effect id '{0}' is listed twice; the first entry is kept", entry.Id));
            continue;
        }
        effectsPools.emplace(entry.Id, Pool::PoolHelper::CreatePool<Effect>(entry.Effect, entry.PreCreation));
    }
}

void EffectsSystem::OnDestroyed() {
    if (ContainerManager::Contains<EffectsSystem>() && ContainerManager::Get<EffectsSystem>().get() == this)
        ContainerManager::Remove<EffectsSystem>();
}

void EffectsSystem::Play(const std::string& effectId) {
    // World (0, 0) is the screen's lower-left corner: a flourish played there would show half
    // off-screen. Plays without a place go to the system's own pivot, which its scene puts where
    // they belong.
    glm::vec2 origin = Transform().Position();
    PlayAtPosition(effectId, glm::vec3(origin, 0.0f), nullptr);
}

void EffectsSystem::PlayAtPosition(const std::string& effectId, glm::vec3 position, std::function<void()> onComplete) {
    PlayAtPosition(effectId, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), std::move(onComplete));
}

void EffectsSystem::PlayAtPosition(const std::string& effectId, glm::vec3 position, glm::quat rotation,
                                   std::function<void()> onComplete) {
    if (effectId.empty()) return;
    auto it = effectsPools.find(effectId);
    if (it == effectsPools.end()) return;
    if (auto effect = it->second->GetItem(position, rotation)) effect->Play(std::move(onComplete));
}

std::shared_ptr<Pool::IPool<Effect>> EffectsSystem::PoolOf(const std::string& effectId) const {
    auto it = effectsPools.find(effectId);
    return it == effectsPools.end() ? nullptr : it->second;
}

}  // namespace Common::Effects

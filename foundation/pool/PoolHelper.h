#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Prefabs.h"
#include "engine/core/TypeName.h"
#include "foundation/pool/ExpandablePoolItems.h"

#include <memory>
#include <string>

namespace Common::Pool {

// Makes expandable pools of scene items from templates or from a creator. Carries no state.
// Main thread only.
class PoolHelper {
public:
    // Items are copies of the template registered as `templatePath` (engine::Prefabs), put under
    // `container` where the template places itself in the world. A path with no template makes
    // no items (one warning).
    template <typename T>
    static std::shared_ptr<IPool<T>> CreatePool(const std::string& templatePath, engine::GameObject* container,
                                                int preCreation) {
        const engine::Prefab* found = engine::Prefabs::Find(templatePath);
        if (!found) {
            engine::Log::Warning(engine::Format("Pool template '{0}' is missing; the pool stays empty", templatePath));
            return CreatePool<T>(typename ExpandablePoolItems<T>::CreatorDelegate(), preCreation);
        }
        return CreatePool<T>(*found, container, preCreation);
    }

    // Items are copies of `prefab` put under `container` where the template places itself in
    // the world.
    template <typename T>
    static std::shared_ptr<IPool<T>> CreatePool(const engine::Prefab& prefab, engine::GameObject* container,
                                                int preCreation) {
        engine::Ptr<engine::GameObject> parent(container);
        return CreatePool<T>([prefab, parent]() -> T* {
            engine::GameObject* copy = engine::GameObject::Instantiate(prefab);
            if (auto* under = parent.Get()) {
                glm::vec2 position = copy->Transform().Position();
                float rotation = copy->Transform().WorldRotation();
                copy->SetParent(under);
                copy->Transform().SetPosition(position);
                copy->Transform().SetWorldRotation(rotation);
            }
            return ItemOf<T>(copy);
        }, preCreation);
    }

    // Items are copies of `prefab` left where instantiation puts them (the scene's root).
    template <typename T>
    static std::shared_ptr<IPool<T>> CreatePool(const engine::Prefab& prefab, int preCreation) {
        return CreatePool<T>([prefab]() -> T* { return ItemOf<T>(engine::GameObject::Instantiate(prefab)); },
                             preCreation);
    }

    // Items come from `creator`.
    template <typename T>
    static std::shared_ptr<IPool<T>> CreatePool(typename ExpandablePoolItems<T>::CreatorDelegate creator,
                                                int preCreation) {
        return std::make_shared<ExpandablePoolItems<T>>(std::move(creator), preCreation);
    }

private:
    // The T on a fresh copy; a copy without one is removed again (one warning).
    template <typename T>
    static T* ItemOf(engine::GameObject* copy) {
        if (!copy) return nullptr;
        T* item = copy->GetComponent<T>();
        if (!item) item = copy->GetComponentInChildren<T>(true);
        if (!item) {
            engine::Log::Warning(engine::Format("Pool template '{0}' has no {1}", copy->Name(), engine::TypeName<T>()));
            engine::GameObject::Destroy(copy);
        }
        return item;
    }
};

}  // namespace Common::Pool

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/RectTransform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Scene;

// While one lives, objects and components made by builders wait with their lifecycle callbacks;
// the scene loader and Instantiate run them once the whole build is done.
class LifecycleBuildScope {
public:
    LifecycleBuildScope();
    ~LifecycleBuildScope();
    LifecycleBuildScope(const LifecycleBuildScope&) = delete;
    LifecycleBuildScope& operator=(const LifecycleBuildScope&) = delete;
    static bool Active();
};

// A scene object: name, tag, active flag, ordered children, components and its rect transform.
// Owned by its parent, or by its scene when it is a root; destroyed at the end of the frame by
// Destroy (at once by DestroyImmediate). Main thread only.
class GameObject final : public Object {
public:
    // Creates an object under `parent`; without one, at the root of the scene being built (or the
    // active scene). Its components are created at once unless a scene or prefab is being built.
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    // Builds a copy of `prefab` under `parent` (or at a scene root) and creates its components.
    static GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Destroys the object and its children at the end of the frame (after `delaySeconds` of
    // scaled time when given). Handles read as null from then on.
    static void Destroy(GameObject* object, double delaySeconds = 0);
    // Removes one component at the end of the frame.
    static void Destroy(Component* component);
    // Destroys the object and its children now. For the engine and tests; game code uses Destroy.
    static void DestroyImmediate(GameObject* object);
    // Keeps the root of `object` alive across scene loads.
    static void DontDestroyOnLoad(GameObject* object);
    // The first active object with this name in the loaded scenes, or null.
    static GameObject* Find(std::string_view name);
    // The first active object with this tag in the loaded scenes, or null.
    static GameObject* FindWithTag(std::string_view tag);
    // Every active object with this tag in the loaded scenes, in hierarchy order.
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }

    bool ActiveSelf() const { return activeSelf; }
    // Active itself and every ancestor is active.
    bool ActiveInHierarchy() const;
    // Sets the object's own active flag; the components' lifecycle callbacks follow at once.
    void SetActive(bool value);

    RectTransform& Transform() { return transform; }
    const RectTransform& Transform() const { return transform; }

    GameObject* Parent() const { return parent; }
    Scene* GetScene() const;
    // Moves the object under `newParent` (null: to the root of its scene), as the last child.
    void SetParent(GameObject* newParent);
    std::size_t ChildCount() const { return children.size(); }
    GameObject* Child(std::size_t index) const { return index < children.size() ? children[index].get() : nullptr; }
    // The children in order (a copy: safe to iterate while the hierarchy changes).
    std::vector<GameObject*> Children() const;
    // The direct child with this name; a path "a/b" walks down several levels.
    GameObject* FindChild(std::string_view path) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Whether `ancestor` is this object or one of its ancestors.
    bool IsChildOf(const GameObject* ancestor) const;

    // Adds a component constructed from `args`; it is created (and enabled) at once when the
    // object is active in the hierarchy.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    // The first component that is a T, or null.
    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled) out.push_back(t);
        return out;
    }
    // The first T on this object or below it, in hierarchy order (active objects only unless
    // `includeInactive`).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk(includeInactive, [&](const GameObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    // Every T on this object and below it, in hierarchy order.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk(includeInactive, [&](const GameObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    // The first T on this object or an ancestor.
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    std::size_t ComponentCount() const { return components.size(); }
    // The component at `index` in the order they were added (null past the end or once its
    // destruction has begun); lets per-frame passes visit components without allocating.
    Component* ComponentAt(std::size_t index) const {
        return index < components.size() && !components[index]->destroyedCalled ? components[index].get() : nullptr;
    }

    // Internal: made by Create and Instantiate only.
    struct Key {
        explicit Key() = default;
    };
    GameObject(Key, std::string name);

    // Internal, for the engine: lifecycle passes and the hierarchy walk.
    // A number that changes whenever what the per-frame passes visit may have changed: an object
    // or component added, removed, activated or deactivated, moved in the hierarchy, a component
    // enabled or disabled, a scene loaded. Lets them keep what they found from frame to frame.
    static std::uint64_t HierarchyVersion();
    static void HierarchyChanged();
    void RefreshLifecycle();
    void RunDestroyCallbacks();
    template <typename F>
    void Walk(bool includeInactive, F&& visit) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        WalkFrom(includeInactive, visit);
    }
    void SetSceneOfRoot(Scene* value) { scene = value; }
    std::unique_ptr<GameObject> DetachFromParent();
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void RemoveComponentNow(Component* component);
    bool PendingDestroy() const { return pendingDestroy; }
    void SetPendingDestroy() { pendingDestroy = true; }

private:
    template <typename F>
    bool WalkFrom(bool includeInactive, F& visit) const {
        if (!visit(*this)) return false;
        for (const auto& child : children) {
            if (!includeInactive && !child->activeSelf) continue;
            if (!child->WalkFrom(includeInactive, visit)) return false;
        }
        return true;
    }
    void Attach(std::unique_ptr<Component> component);

    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool pendingDestroy = false;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    RectTransform transform;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine

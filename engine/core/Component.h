#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

// A behaviour attached to a scene object. The engine calls, in this order: OnCreated (once, when
// the object is first active in the hierarchy), OnEnabled (each time it becomes active and
// enabled), OnStart (once, before its first update), OnUpdate and OnFixedUpdate (while active and
// enabled), OnDisabled, OnDestroyed (once). Owned by its GameObject; main thread only.
class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject; }
    RectTransform& Transform() const;

    bool Enabled() const { return enabled; }
    // Enables or disables the component; the lifecycle callbacks follow at once.
    void SetEnabled(bool value);
    // Enabled and on an object active in the hierarchy, and created.
    bool IsActiveAndEnabled() const { return live; }

    // Starts a routine owned by this component: it stops when the component is disabled or
    // destroyed. The handle can stop it earlier.
    TaskHandle StartRoutine(Routine routine);
    // Stops every routine this component started.
    void StopAllRoutines();
    // Calls `work` after `seconds` of scaled time unless the component is destroyed first.
    TaskHandle Invoke(double seconds, std::function<void()> work);
    // Whether the component is a T, for a base class T that marks its instances (MarkKind<T>()
    // in its constructor): the passes that run every frame over every component test a flag
    // rather than a dynamic_cast each.
    template <typename T>
    bool IsKind() const {
        return (kinds & KindBit<T>()) != 0;
    }

protected:
    Component() = default;
    // Marks this component as a T (called by T's constructor); see IsKind.
    template <typename T>
    void MarkKind() {
        kinds |= KindBit<T>();
    }

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    // These two do nothing, and a component that keeps one is left out of those calls from the
    // first one on (most components only draw or hold data); an override need not call them.
    virtual void OnUpdate() { updates = false; }
    virtual void OnFixedUpdate() { fixedUpdates = false; }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}

private:
    friend class GameObject;
    friend class Engine;

    void RunCreated();
    void RunEnabled();
    void RunDisabled();
    void RunDestroyed();
    void RunStart();
    // These two return whether the component may still do something in such calls.
    bool RunUpdate();
    bool RunFixedUpdate();
    // One bit per marked base class, given out on first use.
    template <typename T>
    static std::uint32_t KindBit() {
        static const std::uint32_t bit = NextKindBit();
        return bit;
    }
    static std::uint32_t NextKindBit();

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool destroyedCalled = false;
    // False once the base's OnUpdate or OnFixedUpdate ran: the component has none of its own.
    bool updates = true;
    bool fixedUpdates = true;
    std::uint32_t kinds = 0;
    std::vector<Subscription> routines;
    std::vector<Subscription> invokes;
};

// `component` as a T when it is one (T a base class that marks its instances, see IsKind), else
// null.
template <typename T>
T* KindCast(Component* component) {
    return component && component->IsKind<T>() ? static_cast<T*>(component) : nullptr;
}

}  // namespace engine

#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"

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

protected:
    Component() = default;

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnFixedUpdate() {}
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
    void RunUpdate();
    void RunFixedUpdate();

    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool created = false;
    bool live = false;
    bool started = false;
    bool destroyedCalled = false;
    std::vector<Subscription> routines;
    std::vector<Subscription> invokes;
};

}  // namespace engine

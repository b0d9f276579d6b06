#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ptr.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <vector>

namespace engine {

// Turns the frame's pointer input into pointer events (the input phase): hit tests to the
// topmost graphic that accepts the pointer, bubbles each event to the first handler that
// consumes it, tracks enter and exit, presses, clicks and drags, and keeps the selection (the
// keyboard focus). On release: up, click, drop, end drag. Main thread only.
class EventSystem final : public EngineSystem {
public:
    void OnInput() override;

    // The event system of the running engine, or null.
    static EventSystem* Current();

    // The topmost object whose graphic accepts the pointer at `position` (canvas units), or null.
    GameObject* Raycast(glm::vec2 position);
    // Every object whose graphic accepts the pointer at `position`, front to back (the topmost
    // first), for a drop that looks past what is dragged over it.
    std::vector<GameObject*> RaycastAll(glm::vec2 position);

    // The selected object (keyboard focus), or null.
    GameObject* Selected() const { return selected.Get(); }
    // Moves the selection, telling the old and new objects' select handlers.
    void SetSelected(GameObject* object);

    // Movement (canvas units) before a press becomes a drag.
    float dragThreshold = 10.0f;

    // Runs handlers of interface I on `object` and its ancestors until one consumes; returns the
    // object whose handler consumed, or null.
    template <typename I, typename F>
    static GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
        // Weak handles: a handler may destroy its object (or an ancestor) on the spot.
        Ptr<GameObject> current(start);
        while (GameObject* o = current.Get()) {
            Ptr<GameObject> parent(o->Parent());
            if (Execute<I>(o, call)) return current.Get();
            current = parent;
        }
        return nullptr;
    }
    // Runs the handlers of interface I on `object` only; true when one consumed.
    template <typename I, typename F>
    static bool Execute(GameObject* object, F&& call) {
        if (!object || !object->IsAlive() || !object->ActiveInHierarchy()) return false;
        Ptr<GameObject> keep(object);
        for (std::size_t i = 0; keep && i < object->ComponentCount(); ++i) {
            Component* component = object->ComponentAt(i);
            auto* handler = dynamic_cast<I*>(component);
            if (!handler || !component->IsActiveAndEnabled()) continue;
            if (RunHandler([&] { return call(*handler); })) return true;
        }
        return false;
    }
    // The first of `start` and its ancestors that has a live handler of interface I.
    template <typename I>
    static GameObject* FirstWithHandler(GameObject* start) {
        for (GameObject* o = start; o; o = o->Parent()) {
            if (!o->IsAlive()) return nullptr;
            for (std::size_t i = 0; i < o->ComponentCount(); ++i) {
                Component* component = o->ComponentAt(i);
                if (dynamic_cast<I*>(component) && component->IsActiveAndEnabled()) return o;
            }
        }
        return nullptr;
    }

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        Ptr<GameObject> clickTarget;
    };

    static bool RunHandler(const std::function<bool()>& call);
    // Calls `hit` for each object whose graphic accepts the pointer, back to front.
    void WalkHits(glm::vec2 position, const std::function<void(GameObject*)>& hit);
    void Process(const PointerInput& input);
    void Move(Pointer& pointer);
    void Release(Pointer& pointer);
    void UpdateHover(Pointer& pointer, GameObject* target);

    std::map<int, Pointer> pointers;
    Ptr<GameObject> selected;
    std::vector<GameObject*> rootsBuffer;
};

}  // namespace engine

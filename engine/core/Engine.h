#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Ptr.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Component;
class GameObject;

struct EngineOptions {
    double fixedDeltaTime = 0.02;
    int maxFixedStepsPerFrame = 8;
};

// The frame loop: one engine runs at a time and is "current" while it lives; time, the
// scheduler, scenes and plugged-in systems hang off it. Step(dt) runs one frame: posted work,
// due asynchronous scene loads, input, fixed steps, component updates, the scheduler, end-of-frame
// destruction, layout, drawing. Main thread only (the thread that created it).
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine, or null.
    static Engine* Current();

    Scheduler& GetScheduler() { return scheduler; }
    SceneManager& Scenes() { return scenes; }

    // Runs one frame that took `realSeconds` of real time.
    void Step(double realSeconds);

    // Whether the application has the focus (its window is neither minimised nor hidden); true
    // until told otherwise.
    bool HasFocus() const { return focused; }
    // Notes that the application lost or regained the focus; FocusChanged follows at the start
    // of the next frame, once per change.
    void SetFocus(bool value) { pendingFocus = value; }
    // Raised with the new focus when it changes.
    Signal<bool> FocusChanged;

    // Asks the application to quit: runs the once-on-quit stream (once) and sets QuitRequested.
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    // Plugs a system into the frame; systems run in the order they were added.
    void AddSystem(std::shared_ptr<EngineSystem> system);
    void RemoveSystem(const EngineSystem* system);
    // The first system of type T, or null.
    template <typename T>
    T* GetSystem() const {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Clock state read through engine::Time.
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double realTime = 0;
    double timeScale = 1;
    long long frameCount = 0;
    // Fixed steps completed so far (the one running not included).
    long long fixedStepCount = 0;
    double fixedDeltaTime;

    // Internals for GameObject::Destroy.
    void QueueDestroy(GameObject* object, double delaySeconds);
    void QueueDestroy(Component* component);

private:
    void ApplyFocus();
    void RunFixedSteps();
    void UpdateComponents();
    const std::vector<Ptr<Component>>& CollectLiveComponents();
    void ProcessDestroys();
    void OnCallbackBoundary();
    template <typename F>
    void ForEachSystem(const char* where, F&& call);

    EngineOptions options;
    Scheduler scheduler;
    SceneManager scenes;
    std::vector<std::shared_ptr<EngineSystem>> systems;
    struct PendingDestroy {
        Ptr<GameObject> object;
        Ptr<Component> component;
        double due = 0;
    };
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<Ptr<Component>> liveComponents;
    // Of the live components, in the same order: those not started yet, and those that may still
    // do something in an update or a fixed step (not known to keep the base's). Made with
    // liveComponents and thinned as components start or show they keep the base's.
    std::vector<Ptr<Component>> starting;
    std::vector<Ptr<Component>> updating;
    std::vector<Ptr<Component>> fixedUpdating;
    // The hierarchy version liveComponents was collected at; none before the first collection.
    std::optional<std::uint64_t> liveVersion;
    double fixedAccumulator = 0;
    bool quitRequested = false;
    bool focused = true;
    bool pendingFocus = true;
    bool inFrame = false;
    bool destroying = false;
    Engine* previous = nullptr;
};

}  // namespace engine

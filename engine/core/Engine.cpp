#include "engine/core/Engine.h"

#include "engine/core/Dispatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"

#include <algorithm>

namespace engine {
namespace {
Engine* current = nullptr;
}

Engine::Engine(EngineOptions options) : fixedDeltaTime(options.fixedDeltaTime), options(options) {
    previous = current;
    current = this;
    MainThread::Bind();
    SetCallbackBoundaryHook([this] { OnCallbackBoundary(); });
}

Engine::~Engine() {
    scenes.DestroyAll();
    pendingDestroys.clear();
    scheduler.Clear();
    systems.clear();
    SetCallbackBoundaryHook(nullptr);
    current = previous;
    if (current) SetCallbackBoundaryHook([c = current] { c->OnCallbackBoundary(); });
}

Engine* Engine::Current() { return current; }

template <typename F>
void Engine::ForEachSystem(const char* where, F&& call) {
    auto snapshot = systems;
    for (auto& system : snapshot) Dispatch(where, [&] { call(*system); });
}

void Engine::Step(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    inFrame = true;
    ++frameCount;
    unscaledDeltaTime = realSeconds;
    deltaTime = realSeconds * timeScale;
    realTime += realSeconds;
    time += deltaTime;

    // A synchronous scene load asked for during a phase is applied as soon as that phase's
    // callback returns, before the next phase runs.
    MainThread::Drain();
    scenes.ApplySyncLoad();
    ApplyFocus();
    scenes.ApplySyncLoad();
    scenes.ApplyAsyncLoads(frameCount);
    ForEachSystem("input", [](EngineSystem& s) { s.OnInput(); });
    scenes.ApplySyncLoad();
    RunFixedSteps();
    UpdateComponents();
    scenes.ApplySyncLoad();
    scheduler.RunFrame();
    scenes.ApplySyncLoad();
    ProcessDestroys();
    scenes.ApplySyncLoad();
    ForEachSystem("layout", [](EngineSystem& s) { s.OnLayout(); });
    ForEachSystem("render", [](EngineSystem& s) { s.OnRender(); });
    inFrame = false;
}

void Engine::ApplyFocus() {
    if (pendingFocus == focused) return;
    focused = pendingFocus;
    Dispatch("focus", [&] { FocusChanged.Raise(focused); });
}

void Engine::RunFixedSteps() {
    fixedAccumulator += deltaTime;
    int steps = 0;
    while (fixedAccumulator >= fixedDeltaTime && steps < options.maxFixedStepsPerFrame) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
        CollectLiveComponents();
        bool thin = false;
        for (const auto& c : fixedUpdating)
            if (Component* component = c.Get(); component && !component->RunFixedUpdate()) thin = true;
        if (thin) std::erase_if(fixedUpdating, [](const Ptr<Component>& c) { return c && !c->fixedUpdates; });
        scheduler.RunFixedStep();
        ++fixedStepCount;
    }
    // A long frame does not leave a backlog of fixed steps behind it.
    if (steps == options.maxFixedStepsPerFrame) fixedAccumulator = 0;
}

// The live components of every loaded scene in hierarchy order, as weak handles: a callback may
// destroy what comes after it. Walked again only after the hierarchy changed: most frames move
// a few things and add or remove nothing, and the walk and the handles cost in proportion to the
// whole scene.
const std::vector<Ptr<Component>>& Engine::CollectLiveComponents() {
    if (liveVersion == GameObject::HierarchyVersion()) return liveComponents;
    liveComponents.clear();
    auto collect = [&](const Scene& scene) {
        for (std::size_t r = 0; r < scene.RootCount(); ++r)
            scene.RootAt(r)->Walk(false, [&](const GameObject& o) {
                for (std::size_t i = 0; i < o.ComponentCount(); ++i)
                    if (Component* c = o.ComponentAt(i); c && c->IsActiveAndEnabled()) liveComponents.emplace_back(c);
                return true;
            });
    };
    if (Scene* active = scenes.ActiveScene()) collect(*active);
    collect(scenes.PersistentScene());
    liveVersion = GameObject::HierarchyVersion();
    starting.clear();
    updating.clear();
    fixedUpdating.clear();
    for (const auto& c : liveComponents) {
        if (!c->started) starting.push_back(c);
        if (c->updates) updating.push_back(c);
        if (c->fixedUpdates) fixedUpdating.push_back(c);
    }
    return liveComponents;
}

void Engine::UpdateComponents() {
    // Components made during this pass wait for the next frame; destroyed ones read as null.
    // Started ones and those that keep the base's update are left out: for them the calls did
    // nothing.
    CollectLiveComponents();
    for (const auto& c : starting)
        if (c) c->RunStart();
    std::erase_if(starting, [](const Ptr<Component>& c) { return c && c->started; });
    bool thin = false;
    for (const auto& c : updating)
        if (Component* component = c.Get(); component && !component->RunUpdate()) thin = true;
    if (thin) std::erase_if(updating, [](const Ptr<Component>& c) { return c && !c->updates; });
}

void Engine::QueueDestroy(GameObject* object, double delaySeconds) {
    if (object->PendingDestroy() && delaySeconds <= 0) return;
    if (delaySeconds <= 0) object->SetPendingDestroy();
    pendingDestroys.push_back({Ptr<GameObject>(object), nullptr, time + std::max(0.0, delaySeconds)});
}

void Engine::QueueDestroy(Component* component) {
    pendingDestroys.push_back({nullptr, Ptr<Component>(component), time});
}

void Engine::ProcessDestroys() {
    std::vector<PendingDestroy> due, waiting;
    for (auto& p : pendingDestroys) (p.due <= time ? due : waiting).push_back(p);
    pendingDestroys = std::move(waiting);
    destroying = true;
    for (auto& p : due) {
        if (auto* object = p.object.Get()) GameObject::DestroyImmediate(object);
        if (auto* component = p.component.Get()) component->GetGameObject().RemoveComponentNow(component);
    }
    destroying = false;
}

void Engine::OnCallbackBoundary() {
    // Outside a frame (tests and the program's entry driving objects directly) a synchronous load
    // applies when the outermost callback returns; inside one, Step applies it between phases.
    if (!inFrame && !destroying) scenes.ApplySyncLoad();
}

void Engine::Quit() {
    if (quitRequested) return;
    quitRequested = true;
    scheduler.RunQuit();
}

void Engine::AddSystem(std::shared_ptr<EngineSystem> system) { systems.push_back(std::move(system)); }

void Engine::RemoveSystem(const EngineSystem* system) {
    std::erase_if(systems, [&](const auto& s) { return s.get() == system; });
}

}  // namespace engine

/*
 * Moves a component through its lifecycle and holds the routines and delayed calls it started. The
 * created, live, started and destroyedCalled flags are set before the matching callback is
 * dispatched, so a callback that leads back here finds the step already taken. Engine's passes
 * call the start and update steps, which need the component live.
 */
#include "engine/core/Component.h"

#include "engine/core/Dispatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

Component::~Component() = default;

std::uint32_t Component::NextKindBit() {
    static int given = 0;
    // More marked kinds than bits is a programming error no test run would miss.
    if (given >= 32) std::abort();
    // The first kind gets 1, the second 2, the third 4; the check above keeps the shift below 32,
    // the width of the mask.
    return 1u << given++;
}

RectTransform& Component::Transform() const { return gameObject->Transform(); }

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // One callback, so that a scene load asked for inside waits for the whole pass.
    if (gameObject && !LifecycleBuildScope::Active()) Dispatch("lifecycle", [this] { gameObject->RefreshLifecycle(); });
}

TaskHandle Component::StartRoutine(Routine routine) {
    // Drops finished routines first, so the list does not grow with every routine ever started.
    std::erase_if(routines, [](const Subscription& s) { return !s.Active(); });
    auto* engine = Engine::Current();
    if (!engine) return {};
    routines.push_back(engine->GetScheduler().Start(std::move(routine)));
    return routines.back().Handle();
}

void Component::StopAllRoutines() {
    // The routines stop as this local goes out of scope, when the member is already empty.
    auto stopped = std::move(routines);
    routines.clear();
}

TaskHandle Component::Invoke(double seconds, std::function<void()> work) {
    std::erase_if(invokes, [](const Subscription& s) { return !s.Active(); });
    auto* engine = Engine::Current();
    if (!engine) return {};
    invokes.push_back(engine->GetScheduler().After(seconds, std::move(work)));
    return invokes.back().Handle();
}

void Component::RunCreated() {
    if (created || destroyedCalled) return;
    created = true;
    Dispatch("OnCreated", [this] { OnCreated(); });
}

void Component::RunEnabled() {
    if (live || destroyedCalled || !created) return;
    live = true;
    GameObject::HierarchyChanged();
    Dispatch("OnEnabled", [this] { OnEnabled(); });
}

void Component::RunDisabled() {
    if (!live) return;
    live = false;
    GameObject::HierarchyChanged();
    StopAllRoutines();
    Dispatch("OnDisabled", [this] { OnDisabled(); });
}

void Component::RunDestroyed() {
    if (destroyedCalled) return;
    RunDisabled();
    destroyedCalled = true;
    GameObject::HierarchyChanged();
    // Unlike routines, delayed calls survive a disable and are given up only here.
    auto pending = std::move(invokes);
    invokes.clear();
    // A component whose object was never active gets no OnDestroyed.
    if (created) Dispatch("OnDestroyed", [this] { OnDestroyed(); });
    MarkDestroyed();
}

void Component::RunStart() {
    if (started || !live) return;
    started = true;
    Dispatch("OnStart", [this] { OnStart(); });
}

bool Component::RunUpdate() {
    if (!updates) return false;
    // True although nothing ran: on false, Engine drops the component from its update list, and
    // this one may still start or be enabled again.
    if (!live || !started) return true;
    Dispatch("OnUpdate", [this] { OnUpdate(); });
    return updates;
}

bool Component::RunFixedUpdate() {
    if (!fixedUpdates) return false;
    if (!live || !started) return true;
    Dispatch("OnFixedUpdate", [this] { OnFixedUpdate(); });
    return fixedUpdates;
}

}  // namespace engine

/*
 * Keeps the name-to-object maps behind VirtualInput and does the release timing of VirtualButton.
 * The static calls go through State() and look the name up afresh, so a reader sees whichever
 * object is registered at that moment. Controls may also hold the shared object itself and write
 * to it directly. Button releases are stamped with the engine's fixed step count, not with a time
 * or a frame.
 */
#include "engine/input/VirtualInput.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <map>

namespace engine {
namespace {

// Without a current engine the count stays 0, so a release then keeps counting as just made until
// a step completes.
long long CompletedFixedSteps() { return Engine::Current() ? Engine::Current()->fixedStepCount : 0; }

struct Registry {
    std::map<std::string, std::shared_ptr<VirtualAxis>, std::less<>> axes;
    std::map<std::string, std::shared_ptr<VirtualButton>, std::less<>> buttons;
};

Registry& State() {
    static Registry registry;
    // The static initialiser runs once, so the reset hook is added a single time, on first use of
    // the registry. Clearing drops only the registry's references; an object that a control still
    // holds lives on, but is no longer found by name.
    static const bool hooked = [] {
        ProcessState::AddResetHook("VirtualInput", [] {
            registry.axes.clear();
            registry.buttons.clear();
        });
        return true;
    }();
    (void)hooked;
    return registry;
}

template <typename T>
std::shared_ptr<T> Lookup(const std::map<std::string, std::shared_ptr<T>, std::less<>>& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

template <typename T>
void Register(std::map<std::string, std::shared_ptr<T>, std::less<>>& map, std::shared_ptr<T> entry, const char* kind) {
    if (!entry) return;
    // The entry is passed as a copy, not moved, because it is still needed below. Registering the
    // same object twice is silent; only a different object under a taken name warns and replaces.
    auto [it, inserted] = map.try_emplace(entry->Name(), entry);
    if (inserted || it->second == entry) return;
    Log::Warning(Format("VirtualInput: the {0} {1} is already registered; the new one replaces it", kind, entry->Name()));
    it->second = std::move(entry);
}

template <typename T>
void Unregister(std::map<std::string, std::shared_ptr<T>, std::less<>>& map, std::string_view name) {
    // Found first and erased by iterator, so the string_view needs no temporary string.
    if (auto it = map.find(name); it != map.end()) map.erase(it);
}

}  // namespace

void VirtualButton::Released() {
    held = false;
    releasedAfterStep = CompletedFixedSteps();
}

// A release stamped at count 7 reads true until the count becomes 8. Pressing again before that
// hides it, and the initial -1 matches no count, so a button never released reads false.
bool VirtualButton::JustReleased() const { return !held && releasedAfterStep == CompletedFixedSteps(); }

bool VirtualInput::AxisExists(std::string_view name) { return State().axes.contains(name); }

std::shared_ptr<VirtualAxis> VirtualInput::VirtualAxisReference(std::string_view name) {
    return Lookup(State().axes, name);
}

void VirtualInput::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) { Register(State().axes, std::move(axis), "axis"); }

void VirtualInput::UnRegisterVirtualAxis(std::string_view name) { Unregister(State().axes, name); }

float VirtualInput::GetAxis(std::string_view name) {
    auto axis = Lookup(State().axes, name);
    return axis ? axis->GetValue() : 0.0f;
}

void VirtualInput::SetAxis(std::string_view name, float value) {
    if (auto axis = Lookup(State().axes, name)) axis->Update(value);
}

bool VirtualInput::ButtonExists(std::string_view name) { return State().buttons.contains(name); }

std::shared_ptr<VirtualButton> VirtualInput::VirtualButtonReference(std::string_view name) {
    return Lookup(State().buttons, name);
}

void VirtualInput::RegisterVirtualButton(std::shared_ptr<VirtualButton> button) {
    Register(State().buttons, std::move(button), "button");
}

void VirtualInput::UnRegisterVirtualButton(std::string_view name) { Unregister(State().buttons, name); }

bool VirtualInput::GetButton(std::string_view name) {
    auto button = Lookup(State().buttons, name);
    return button && button->Held();
}

bool VirtualInput::GetButtonUp(std::string_view name) {
    auto button = Lookup(State().buttons, name);
    return button && button->JustReleased();
}

void VirtualInput::SetButtonDown(std::string_view name) {
    if (auto button = Lookup(State().buttons, name)) button->Pressed();
}

void VirtualInput::SetButtonUp(std::string_view name) {
    if (auto button = Lookup(State().buttons, name)) button->Released();
}

}  // namespace engine

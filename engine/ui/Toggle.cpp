/*
 * Keeps a toggle's state, its graphic and its group in step. Changes from clicks and setters go
 * through Toggle::Set, which asks the group whether switching off is allowed and has it turn the
 * others off. The group writes isOn directly in return, bypassing Set and its rule.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

#include <algorithm>

namespace engine {

void Toggle::OnCreated() {
    Selectable::OnCreated();
    UpdateGraphic();
}

void Toggle::OnDestroyed() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* value) {
    // Leaves the old group first, so one toggle is not listed in two groups.
    if (auto* old = group.Get()) old->Unregister(this);
    group = Ptr<ToggleGroup>(value);
    if (value) {
        value->Register(this);
        if (isOn) value->NotifyToggleOn(this, true);
    }
}

ToggleGroup* Toggle::Group() const { return group.Get(); }

void Toggle::Set(bool value, bool notify) {
    if (isOn == value) return;
    bool before = isOn;
    // Assigned before the group is asked, so AnyTogglesOn does not count this toggle while it
    // switches off.
    isOn = value;
    if (ToggleGroup* g = group.Get()) {
        if (isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    UpdateGraphic();
    // A refused switch-off ends with isOn equal to before and raises nothing.
    if (notify && isOn != before) OnValueChanged.Raise(isOn);
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

bool Toggle::OnPointerClick(PointerEventData&) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn);
    return true;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles.begin(), toggles.end(), [](const Ptr<Toggle>& t) { return t && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles)
        if (t && t->IsOn()) out.push_back(t.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    // Walks a copy, since listeners may join or leave the group meanwhile.
    for (auto& t : std::vector<Ptr<Toggle>>(toggles))
        if (t) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::find(toggles.begin(), toggles.end(), Ptr<Toggle>(toggle)) == toggles.end()) toggles.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also clears out handles whose toggle is gone.
    std::erase_if(toggles, [&](const Ptr<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Runs before the caller raises its own event, so listeners hear the others go off first.
    for (auto& t : std::vector<Ptr<Toggle>>(toggles))
        if (t && t.Get() != toggle && t->IsOn()) {
            // Turned off through the group so the rule above does not keep it on.
            t->isOn = false;
            t->UpdateGraphic();
            if (notify) t->OnValueChanged.Raise(false);
        }
}

}  // namespace engine

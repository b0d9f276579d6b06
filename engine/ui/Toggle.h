#pragma once

#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

class ToggleGroup;

// A switch: a click flips it (while interactable). Its graphic (a check mark) is shown while on.
// In a group, turning one on turns the others off, and a group that does not allow switching off
// keeps its last one on. OnValueChanged is raised with the new state whenever the state changes,
// from a click or from code. Owned by its GameObject; main thread only.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Ptr<Graphic> graphic;
    Signal<bool> OnValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }
    // Joins (or with null leaves) a group.
    void SetGroup(ToggleGroup* value);
    ToggleGroup* Group() const;

    bool OnPointerClick(PointerEventData& data) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void UpdateGraphic();

    bool isOn = false;
    Ptr<ToggleGroup> group;
};

}  // namespace engine

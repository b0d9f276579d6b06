#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

#include <vector>

namespace engine {

class Toggle;

// Keeps at most one of its toggles on (exactly one when switching off is not allowed and any of
// them is on). Owned by its GameObject; holds weak handles to its toggles; main thread only.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off (allowed even when switching off is not).
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool notify);

    std::vector<Ptr<Toggle>> toggles;
};

}  // namespace engine

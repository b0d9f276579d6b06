#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Toggle.h"

#include <string>

namespace Tessary::UI {

// A toggle that remembers its state in the persistent key-value store under `key`: on when the
// stored integer is 1 (also when nothing is stored), off otherwise. Names the toggle it does not
// own; main thread only.
class CachedStateToggle : public engine::Component {
public:
    // Scene setup.
    std::string key;
    engine::Ptr<engine::Toggle> toggle;

    // Bound to the toggle's change: stores 1 when it is on, 0 when it is off.
    void OnStateChanged();

protected:
    // Sets the toggle from the stored state, each time the component is enabled.
    void OnEnabled() override;
};

}  // namespace Tessary::UI

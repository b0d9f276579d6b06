#pragma once

#include "foundation/control/IControlStrategy.h"

namespace Common::Control::Strategy {

// Steering with on-screen controls: reads the sticks' axes and the buttons of the engine's
// virtual-input registry under the InputManager's names (absent names read as rest). Holds
// nothing; main thread only.
class VirtualJoystickStrategy : public IControlStrategy {
public:
    // Raises both directions, then the held buttons' down events, then the released buttons' up
    // events.
    void DoUpdate() override;
    void Dispose() override {}
};

}  // namespace Common::Control::Strategy

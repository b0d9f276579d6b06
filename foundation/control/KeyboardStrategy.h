#pragma once

#include "foundation/control/IControlStrategy.h"

namespace Common::Control::Strategy {

// Steering with the keyboard and the mouse: W, A, S and D held make the left direction (not
// normalised: a diagonal is (1, 1), opposite keys cancel), the mouse position in screen pixels
// (Screen's pixel coordinates) is the right one. Raises no button events. Holds nothing; main
// thread only.
class KeyboardStrategy : public IControlStrategy {
public:
    // Raises the left direction from the held keys, then the right one from the mouse.
    void DoUpdate() override;
    void Dispose() override {}
};

}  // namespace Common::Control::Strategy

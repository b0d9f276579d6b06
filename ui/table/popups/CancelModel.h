#pragma once

#include "ui/table/popups/TimerColor.h"

#include <functional>

namespace Tessary::UI::Popups::WarningPopup {

// What the countdown popup shows: the seconds to count down (0 or less: no countdown), the back
// it counts on, and the action run once when it reaches 0. Shared by reference
// (std::shared_ptr); main thread only.
class CancelModel {
public:
    int TimerValue = 0;
    Popups::WarningPopup::TimerColor TimerColor = TimerColor::None;
    std::function<void()> Action;
};

}  // namespace Tessary::UI::Popups::WarningPopup

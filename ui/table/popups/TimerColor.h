#pragma once

namespace Tessary::UI::Popups::WarningPopup {

// The back of the countdown popup: None hides the countdown.
enum class TimerColor : int { None = 0, Red = 1, Green = 2 };

}  // namespace Tessary::UI::Popups::WarningPopup

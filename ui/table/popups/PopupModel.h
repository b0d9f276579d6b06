#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Tessary::UI::Popups::WarningPopup {

// What the warning popup shows: a title, a body and up to two buttons, each with its caption and
// action. Every member is optional: an empty or missing text hides its element, a missing action
// only closes the popup. Shared by reference (std::shared_ptr); main thread only.
class PopupModel {
public:
    std::optional<std::string> TitleText;
    std::optional<std::string> BodyText;
    std::optional<std::string> ConfirmButtonText;
    std::optional<std::string> CancelButtonText;
    std::function<void()> ConfirmPressed;
    std::function<void()> CancelPressed;
};

}  // namespace Tessary::UI::Popups::WarningPopup

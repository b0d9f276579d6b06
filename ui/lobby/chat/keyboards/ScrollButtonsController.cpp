/*
 * Steps a scrollbar from two buttons, up being the higher value. The bar moves before the signal
 * is raised, so listeners find the new position; without a scrollbar the press is still reported.
 */
#include "ui/lobby/chat/keyboards/ScrollButtonsController.h"

#include "engine/ui/Scrollbar.h"

namespace Tessary::UI {

void ScrollButtonsController::ButtonUpPressed() {
    if (engine::Scrollbar* bar = _scrollbar.Get()) bar->SetValue(bar->Value() + _step);
    OnOnButtonPressed();
}

void ScrollButtonsController::ButtonDownPressed() {
    if (engine::Scrollbar* bar = _scrollbar.Get()) bar->SetValue(bar->Value() - _step);
    OnOnButtonPressed();
}

void ScrollButtonsController::OnOnButtonPressed() { OnButtonPressed.Raise(); }

}  // namespace Tessary::UI

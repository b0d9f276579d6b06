/*
 * Turns pointer events into Pressed and Released pairs: the held flag lets a release through only
 * after a press that was accepted.
 */
#include "ui/table/HoldButton.h"

namespace Tessary::UI {

bool HoldButton::OnPointerDown(engine::PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return true;
    held = true;
    Pressed.Raise();
    return true;
}

bool HoldButton::OnPointerUp(engine::PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (!held) return true;
    held = false;
    Released.Raise();
    return true;
}

}  // namespace Tessary::UI

/*
 * Merges two pointer events into one signal without arguments, so listeners cannot tell a press
 * from a wheel turn.
 */
#include "ui/lobby/chat/keyboards/ScrollMoveHelper.h"

namespace Tessary::UI {

bool ScrollMoveHelper::OnPointerDown(engine::PointerEventData&) {
    OnOnDown();
    return false;
}

bool ScrollMoveHelper::OnScroll(engine::PointerEventData&) {
    OnOnDown();
    return false;
}

void ScrollMoveHelper::OnOnDown() { OnDown.Raise(); }

}  // namespace Tessary::UI

/*
 * Routes pointer clicks through Press, whose guard decides whether OnClick is raised.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    OnClick.Raise();
}

bool Button::OnPointerClick(PointerEventData&) {
    Press();
    return true;
}

}  // namespace engine

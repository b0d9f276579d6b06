/*
 * Tracks pointer and selection flags and turns them into one tint on the target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/render/CanvasGroup.h"
#include "engine/core/GameObject.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::GroupsAllowInteraction(GetGameObject());
}

void Selectable::OnCreated() {
    if (!targetGraphic) targetGraphic = Ptr<Graphic>(GetGameObject().GetComponent<Graphic>());
    ApplyTint();
}

// Reapplied each frame because interactable, colors, selection and canvas groups can change
// without a call to ApplyTint.
void Selectable::OnUpdate() { ApplyTint(); }

void Selectable::OnDisabled() {
    pressed = false;
    hovered = false;
    ApplyTint();
}

void Selectable::ApplyTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    Color tint = colors.normal;
    // The first match wins: disabled, pressed, hovered, then selected.
    if (!IsInteractable()) tint = colors.disabled;
    else if (pressed) tint = colors.pressed;
    else if (hovered) tint = colors.highlighted;
    else if (selected) tint = colors.selected;
    graphic->stateTint = tint;
}

// Consumes the press even when not interactable, so it doesn't reach ancestors.
bool Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed = true;
    ApplyTint();
    return true;
}

bool Selectable::OnPointerUp(PointerEventData&) {
    pressed = false;
    ApplyTint();
    return true;
}

// Not consumed, so ancestors can react to the hover too.
bool Selectable::OnPointerEnter(PointerEventData&) {
    hovered = true;
    ApplyTint();
    return false;
}

bool Selectable::OnPointerExit(PointerEventData&) {
    hovered = false;
    ApplyTint();
    return false;
}

}  // namespace engine

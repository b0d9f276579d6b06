/*
 * Swaps a tab button's picture and caption colours together through SetLook. A press sets only the
 * pressed tab's active look; returning the other tabs to the inactive one is left to callers of
 * SetInActiveSprite.
 */
#include "ui/lobby/widgets/CustomButtonPress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Tessary::UI {

void CustomButtonPress::OnCreated() {
    _assignedButton = engine::Ptr<engine::Button>(GetGameObject().GetComponent<engine::Button>());
}

void CustomButtonPress::SetLook(const engine::SpriteHandle& sprite, const TextGradient& gradient) {
    engine::Button* button = _assignedButton.Get();
    if (!button) return;
    // The button's target graphic is preferred; if it is unset or not an image, the image on the
    // button's object is used.
    auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get());
    if (!image) image = button->GetGameObject().GetComponent<engine::Image>();
    if (image) image->sprite = sprite;
    if (engine::Text* text = _buttonText.Get()) gradient.ApplyTo(*text);
}

void CustomButtonPress::SetActiveSprite() { SetLook(_activeButtonSprite, _pressedGradient); }

void CustomButtonPress::SetInActiveSprite() { SetLook(_inactiveButtonSprite, _normalGradient); }

bool CustomButtonPress::OnPointerDown(engine::PointerEventData&) {
    SetActiveSprite();
    return false;
}

}  // namespace Tessary::UI

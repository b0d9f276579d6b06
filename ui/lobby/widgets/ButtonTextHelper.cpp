/*
 * Recolours a button's caption from two sides: a watch on `interactable` switches between the
 * normal and disabled looks, and the pointer handlers switch between normal and pressed.
 */
#include "ui/lobby/widgets/ButtonTextHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace Tessary::UI {

void ButtonTextHelper::OnCreated() {
    _assignedButton = engine::Ptr<engine::Button>(GetGameObject().GetComponent<engine::Button>());
    auto* running = engine::Engine::Current();
    if (!running) return;
    interactableWatch = running->GetScheduler().ObserveChanges<bool>(
        [this] {
            engine::Button* button = _assignedButton.Get();
            // A button that is gone reads as not interactable, which gives the disabled look.
            return button && button->interactable;
        },
        [this](const bool& interactable) { Apply(interactable ? _normalGradient : _disabledGradient); });
}

void ButtonTextHelper::OnDestroyed() { interactableWatch.Cancel(); }

bool ButtonTextHelper::ButtonTakesPresses() const {
    engine::Button* button = _assignedButton.Get();
    return button && button->interactable;
}

void ButtonTextHelper::Apply(const TextGradient& gradient) {
    if (engine::Text* text = _buttonText.Get()) gradient.ApplyTo(*text);
}

bool ButtonTextHelper::OnPointerDown(engine::PointerEventData&) {
    if (ButtonTakesPresses()) Apply(_pressedGradient);
    return false;
}

bool ButtonTextHelper::OnPointerUp(engine::PointerEventData&) {
    // The check keeps a release from painting the normal look over the disabled one, when the
    // press itself switched the button off.
    if (ButtonTakesPresses()) Apply(_normalGradient);
    return false;
}

bool ButtonTextHelper::OnPointerExit(engine::PointerEventData&) {
    // A finger that slides off the button also ends the pressed look.
    if (ButtonTakesPresses()) Apply(_normalGradient);
    return false;
}

}  // namespace Tessary::UI

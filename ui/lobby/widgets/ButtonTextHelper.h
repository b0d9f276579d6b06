#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "ui/lobby/widgets/TextGradient.h"

namespace Tessary::UI {

// A button's caption that follows the button's state: the normal look while it takes presses, the
// disabled look while it does not, the pressed look while a finger is on it. Put it on the
// button's object before the button, so that it sees the presses the button takes; it never
// consumes one. Owns its once-a-frame watch of the button; main thread only.
class ButtonTextHelper : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IPointerUpHandler,
                         public engine::IPointerExitHandler {
public:
    // Scene setup.
    engine::Ptr<engine::Text> _buttonText;
    TextGradient _normalGradient;
    TextGradient _pressedGradient;
    TextGradient _disabledGradient;
    // The button on the same object, taken when the helper is created.
    engine::Ptr<engine::Button> _assignedButton;

    // The pressed look, while the button is there and takes presses.
    bool OnPointerDown(engine::PointerEventData& data) override;
    // Back to the normal look, while the button is there and takes presses.
    bool OnPointerUp(engine::PointerEventData& data) override;
    bool OnPointerExit(engine::PointerEventData& data) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool ButtonTakesPresses() const;
    void Apply(const TextGradient& gradient);

    engine::Subscription interactableWatch;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "ui/lobby/widgets/ButtonTextHelper.h"
#include "ui/lobby/widgets/TextGradient.h"

namespace Tessary::UI {

// A tab button of the store: an active look (its picture and caption) for the tab in front and an
// inactive look for the others; pressing it shows the active look at once. Put it on the
// button's object before the button; it never consumes a press. Names scene objects it does not
// own; main thread only.
class CustomButtonPress : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
public:
    // Scene setup.
    engine::Ptr<engine::Text> _buttonText;
    TextGradient _normalGradient;
    TextGradient _pressedGradient;
    engine::SpriteHandle _activeButtonSprite;
    engine::SpriteHandle _inactiveButtonSprite;
    // The button on the same object, taken when created; the text helper is not used here.
    engine::Ptr<engine::Button> _assignedButton;
    engine::Ptr<ButtonTextHelper> _assignedTextHelper;

    // The active look: the button's picture and the pressed caption. Nothing without a button.
    void SetActiveSprite();
    // The inactive look: the other picture and the normal caption. Nothing without a button.
    void SetInActiveSprite();

    bool OnPointerDown(engine::PointerEventData& data) override;
    bool OnPointerUp(engine::PointerEventData&) override { return false; }
    bool OnPointerExit(engine::PointerEventData&) override { return false; }

protected:
    void OnCreated() override;

private:
    void SetLook(const engine::SpriteHandle& sprite, const TextGradient& gradient);
};

}  // namespace Tessary::UI

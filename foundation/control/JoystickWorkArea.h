#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ptr.h"
#include "foundation/control/AnimatedJoystick.h"

namespace Common::Control {

// A touch area that brings the joystick up under the finger: a press places it there and
// fades it in, a drag that starts away from it places it again, releasing lets it go. Holds weak
// handles to the joystick; owned by its GameObject; main thread only.
class JoystickWorkArea : public engine::Component,
                         public engine::IPointerDownHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IPointerUpHandler {
public:
    // Scene setup: the object moved under the finger and the joystick it drives.
    void SetJoystick(engine::GameObject* transform, AnimatedJoystick* joystick) {
        joystickTransform = transform;
        animatedJoystick = joystick;
    }

    // How far (canvas units) a drag may start from the joystick before it is placed again.
    float criticalDistance = 1.0f;

    bool OnPointerDown(engine::PointerEventData& data) override;
    bool OnBeginDrag(engine::PointerEventData& data) override;
    bool OnDrag(engine::PointerEventData& data) override;
    bool OnPointerUp(engine::PointerEventData& data) override;

private:
    engine::Ptr<engine::GameObject> joystickTransform;
    engine::Ptr<AnimatedJoystick> animatedJoystick;
};

}  // namespace Common::Control

/*
 * Forwards touches on an area to an animated joystick, moving the joystick's object first where
 * needed. Both handles are checked on every event, so with either gone the rest still works and
 * the event still counts as handled.
 */
#include "foundation/control/JoystickWorkArea.h"

#include "engine/core/RectTransform.h"

#include <glm/geometric.hpp>

namespace Common::Control {

bool JoystickWorkArea::OnPointerDown(engine::PointerEventData& data) {
    // Moved before Init, which takes the joystick's current place as its new rest position.
    if (auto* moved = joystickTransform.Get()) moved->Transform().SetPosition(data.position);
    if (auto* joystick = animatedJoystick.Get()) {
        joystick->Init(data);
        joystick->OnPointerDown(data);
    }
    return true;
}

bool JoystickWorkArea::OnBeginDrag(engine::PointerEventData& data) {
    if (auto* moved = joystickTransform.Get())
        if (glm::distance(moved->Transform().Position(), data.position) > criticalDistance)
            moved->Transform().SetPosition(data.position);
    // Runs even when nothing was moved, so every drag starts with a fresh rest position.
    if (auto* joystick = animatedJoystick.Get()) joystick->Init(data);
    return true;
}

bool JoystickWorkArea::OnDrag(engine::PointerEventData& data) {
    if (auto* joystick = animatedJoystick.Get()) joystick->OnDrag(data);
    return true;
}

bool JoystickWorkArea::OnPointerUp(engine::PointerEventData& data) {
    if (auto* joystick = animatedJoystick.Get()) joystick->OnPointerUp(data);
    return true;
}

}  // namespace Common::Control

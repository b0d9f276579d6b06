/*
 * Reads the virtual axes and buttons by the names in InputManager and raises them as strategy
 * events. A Joystick reaches it only through the axis registry, so the names on both sides must
 * match. Directions go out before buttons, so a button listener can use the directions of the same
 * poll.
 */
#include "foundation/control/VirtualJoystickStrategy.h"

#include "engine/input/VirtualInput.h"
#include "foundation/control/InputManager.h"

namespace Common::Control::Strategy {

void VirtualJoystickStrategy::DoUpdate() {
    using engine::VirtualInput;
    LeftManipulatorDirectionChanged.Raise({VirtualInput::GetAxis(InputManager::LEFT_HORIZONTAL_AXIS_NAME),
                                           VirtualInput::GetAxis(InputManager::LEFT_VERTICAL_AXIS_NAME)});
    RightManipulatorDirectionChanged.Raise({VirtualInput::GetAxis(InputManager::RIGHT_HORIZONTAL_AXIS_NAME),
                                            VirtualInput::GetAxis(InputManager::RIGHT_VERTICAL_AXIS_NAME)});
    // These test the held state, so a held button raises its event again on each poll, and several
    // buttons can fire in one poll.
    if (VirtualInput::GetButton(InputManager::LEFT_BUTTON_NAME)) LeftButtonDown.Raise();
    if (VirtualInput::GetButton(InputManager::RIGHT_BUTTON_NAME)) RightButtonDown.Raise();
    if (VirtualInput::GetButton(InputManager::ALT_LEFT_BUTTON_NAME)) AltLeftButtonDown.Raise();
    if (VirtualInput::GetButton(InputManager::ALT_RIGHT_BUTTON_NAME)) AltRightButtonDown.Raise();
    // Only the two alternative buttons report their release; for the others, listeners just stop
    // receiving the held event.
    if (VirtualInput::GetButtonUp(InputManager::ALT_LEFT_BUTTON_NAME)) AltLeftButtonUp.Raise();
    if (VirtualInput::GetButtonUp(InputManager::ALT_RIGHT_BUTTON_NAME)) AltRightButtonUp.Raise();
}

}  // namespace Common::Control::Strategy

/*
 * Polls the keys and the mouse and raises both direction events on every call. With no key held
 * the left direction is (0, 0), which is how listeners learn that movement stopped.
 */
#include "foundation/control/KeyboardStrategy.h"

#include "engine/input/Input.h"
#include "engine/core/Screen.h"

namespace Common::Control::Strategy {

void KeyboardStrategy::DoUpdate() {
    using engine::Input;
    using engine::KeyCode;
    glm::vec2 direction{0.0f, 0.0f};
    if (Input::GetKey(KeyCode::D)) direction += glm::vec2(1.0f, 0.0f);
    if (Input::GetKey(KeyCode::A)) direction -= glm::vec2(1.0f, 0.0f);
    if (Input::GetKey(KeyCode::W)) direction += glm::vec2(0.0f, 1.0f);
    if (Input::GetKey(KeyCode::S)) direction -= glm::vec2(0.0f, 1.0f);
    LeftManipulatorDirectionChanged.Raise(direction);
    // An absolute position, not an offset from a centre, unlike the right direction of
    // VirtualJoystickStrategy.
    RightManipulatorDirectionChanged.Raise(engine::Screen::CanvasToPixel(Input::MousePosition()));
}

}  // namespace Common::Control::Strategy

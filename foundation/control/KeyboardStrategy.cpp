#include "foundation/control/KeyboardStrategy.h"

#include "engine/KeyState.h"
#include "engine/MouseState.h"

namespace Common::Control::Strategy {

void KeyboardStrategy::DoUpdate() {
    using Key = engine::KeyState::Key;
    glm::vec2 direction{0.0f, 0.0f};
    if (engine::KeyState::IsHeld(Key::D)) direction += glm::vec2(1.0f, 0.0f);
    if (engine::KeyState::IsHeld(Key::A)) direction -= glm::vec2(1.0f, 0.0f);
    if (engine::KeyState::IsHeld(Key::W)) direction += glm::vec2(0.0f, 1.0f);
    if (engine::KeyState::IsHeld(Key::S)) direction -= glm::vec2(0.0f, 1.0f);
    LeftManipulatorDirectionChanged.Raise(direction);
    RightManipulatorDirectionChanged.Raise(engine::MouseState::Position());
}

}  // namespace Common::Control::Strategy

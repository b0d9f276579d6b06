#pragma once

#include "engine/core/Signal.h"

#include <glm/vec2.hpp>

namespace Common::Control::Strategy {

// A way of steering: turns one kind of input into two direction sticks and four buttons, polled
// once per fixed step by the InputManager. Owns its events; main thread only.
class IControlStrategy {
public:
    virtual ~IControlStrategy() = default;

    // The left stick's direction, raised on every poll.
    engine::Signal<glm::vec2> LeftManipulatorDirectionChanged;
    // The right stick's direction (or the pointer's position), raised on every poll.
    engine::Signal<glm::vec2> RightManipulatorDirectionChanged;
    // Raised on every poll while the button is held.
    engine::Signal<> LeftButtonDown;
    engine::Signal<> RightButtonDown;
    engine::Signal<> AltLeftButtonDown;
    // Raised on the poll after the button was released.
    engine::Signal<> AltLeftButtonUp;
    engine::Signal<> AltRightButtonDown;
    engine::Signal<> AltRightButtonUp;

    // Reads the input and raises the events.
    virtual void DoUpdate() = 0;
    // Releases what the strategy holds; the manager calls it when another strategy replaces it.
    virtual void Dispose() = 0;
};

}  // namespace Common::Control::Strategy

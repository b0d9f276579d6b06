#pragma once

#include <glm/vec2.hpp>

namespace engine {

// Where the mouse pointer is, in screen pixels (origin at the upper-left corner, y down, as
// Screen's pixel coordinates). The window runner writes it from the mouse's motion events;
// tests write it directly. Process-wide (cleared by ProcessState::Reset); main thread only.
class MouseState {
public:
    static glm::vec2 Position();
    static void SetPosition(glm::vec2 pixels);
};

}  // namespace engine

/*
 * Holds one pointer position for the whole process and, on first use, registers a reset hook that
 * puts it back to the origin.
 */
#include "engine/MouseState.h"

#include "engine/ProcessState.h"

namespace engine {
namespace {

glm::vec2& Current() {
    static glm::vec2 position{0.0f, 0.0f};
    static const bool hooked = [] {
        ProcessState::AddResetHook("MouseState", [] { position = {0.0f, 0.0f}; });
        return true;
    }();
    (void)hooked;
    return position;
}

}  // namespace

glm::vec2 MouseState::Position() { return Current(); }

void MouseState::SetPosition(glm::vec2 pixels) { Current() = pixels; }

}  // namespace engine

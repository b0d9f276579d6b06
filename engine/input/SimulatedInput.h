#pragma once

#include "engine/input/Input.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

class GameObject;

// Input as a player would give it, for tests driving the headless engine: each call queues
// events that the next frame's input phase delivers (several calls before one Step arrive in
// that one frame, in order). Positions are canvas units. Main thread only.
class SimulatedInput {
public:
    // The centre of the object's rectangle in canvas (world) units.
    static glm::vec2 CenterOf(const GameObject& object);

    static void PointerDown(glm::vec2 position, int pointerId = 0);
    static void PointerMove(glm::vec2 position, int pointerId = 0);
    static void PointerUp(glm::vec2 position, int pointerId = 0);
    static void Scroll(glm::vec2 position, glm::vec2 delta);
    // Down and up at one place.
    static void Click(glm::vec2 position, int pointerId = 0);
    static void ClickOn(const GameObject& object) { Click(CenterOf(object)); }
    // Down at `from`, `steps` moves to `to`, up at `to`.
    static void Drag(glm::vec2 from, glm::vec2 to, int steps = 5, int pointerId = 0);

    // The key goes down and up again.
    static void PressKey(KeyCode key);
    static void KeyDown(KeyCode key) { Input::QueueKey(key, true); }
    static void KeyUp(KeyCode key) { Input::QueueKey(key, false); }
    static void Type(const std::string& utf8) { Input::QueueText(utf8); }
};

}  // namespace engine

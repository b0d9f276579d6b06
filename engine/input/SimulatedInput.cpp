/*
 * Turns gestures into the events that Input queues. Click and Drag are built from PointerDown,
 * PointerMove and PointerUp, so one gesture is several queued events whose order matters, all with
 * one pointer id. Only Scroll carries a delta.
 */
#include "engine/input/SimulatedInput.h"

#include "engine/core/GameObject.h"

namespace engine {

glm::vec2 SimulatedInput::CenterOf(const GameObject& object) {
    const RectTransform& t = object.Transform();
    return t.TransformPoint(t.GetRect().Center());
}

void SimulatedInput::PointerDown(glm::vec2 position, int pointerId) {
    Input::QueuePointer({PointerAction::Down, pointerId, false, position, {}});
}

void SimulatedInput::PointerMove(glm::vec2 position, int pointerId) {
    Input::QueuePointer({PointerAction::Move, pointerId, false, position, {}});
}

void SimulatedInput::PointerUp(glm::vec2 position, int pointerId) {
    Input::QueuePointer({PointerAction::Up, pointerId, false, position, {}});
}

void SimulatedInput::Scroll(glm::vec2 position, glm::vec2 delta) {
    Input::QueuePointer({PointerAction::Scroll, 0, true, position, delta});
}

void SimulatedInput::Click(glm::vec2 position, int pointerId) {
    PointerDown(position, pointerId);
    PointerUp(position, pointerId);
}

void SimulatedInput::Drag(glm::vec2 from, glm::vec2 to, int steps, int pointerId) {
    PointerDown(from, pointerId);
    // At least one move, which also keeps the division below from zero. With 5 steps from x 0 to x
    // 100 the moves land at 20, 40, 60, 80 and 100.
    steps = steps < 1 ? 1 : steps;
    for (int i = 1; i <= steps; ++i) PointerMove(from + (to - from) * (static_cast<float>(i) / steps), pointerId);
    PointerUp(to, pointerId);
}

void SimulatedInput::PressKey(KeyCode key) {
    Input::QueueKey(key, true);
    Input::QueueKey(key, false);
}

}  // namespace engine

/*
 * Scales each drag event to screen pixels and passes it to Drag, where isBusy, set by the first
 * movement and cleared when the drag ends, decides whether a small movement still counts.
 */
#include "foundation/gui/SwipeArea.h"

#include "engine/core/Screen.h"

#include <cmath>

namespace Common::GUI {

bool SwipeArea::OnBeginDrag(engine::PointerEventData&) { return true; }

bool SwipeArea::OnDrag(engine::PointerEventData& data) {
    // The pointer moves in canvas units; the force threshold is in screen pixels.
    const glm::vec2 pixels = data.delta * engine::Screen::ScaleFactor();
    Drag(pixels.x, pixels.y);
    return true;
}

bool SwipeArea::OnEndDrag(engine::PointerEventData&) {
    isBusy = false;
    return true;
}

void SwipeArea::Drag(float deltaX, float deltaY) {
    // One axis reaching 90 is enough: while busy, (95, 10) raises Right but (60, 60) is dropped.
    if (isBusy && std::abs(deltaX) < FORCE_SWIPE_DELTA && std::abs(deltaY) < FORCE_SWIPE_DELTA) return;
    isBusy = true;
    SwipeDirection direction;
    // Ties go to the vertical branch, so a first movement of (0, 0) raises Down.
    if (std::abs(deltaX) > std::abs(deltaY)) direction = deltaX > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    else direction = deltaY > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    SwipeDetected.Raise(direction);
}

}  // namespace Common::GUI

#pragma once

#include "engine/core/Component.h"
#include "foundation/serialization/EnumNames.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Signal.h"

namespace Common::GUI {

// Turns drag gestures over its object (which needs a graphic to be hit) into swipe directions:
// the first drag event of each gesture raises one swipe, later ones only when a component of
// that event's movement reaches FORCE_SWIPE_DELTA screen pixels. Owned by its GameObject; main thread only.
class SwipeArea : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    enum class SwipeDirection { Left = 0, Right = 1, Up = 2, Down = 3 };
    static constexpr float FORCE_SWIPE_DELTA = 90.0f;

    engine::Signal<SwipeDirection> SwipeDetected;

    bool OnBeginDrag(engine::PointerEventData& data) override;
    bool OnDrag(engine::PointerEventData& data) override;
    bool OnEndDrag(engine::PointerEventData& data) override;
    // The swipe step for one drag movement.
    void Drag(float deltaX, float deltaY);
    bool IsBusy() const { return isBusy; }

private:
    bool isBusy = false;
};

constexpr auto EnumNames(SwipeArea::SwipeDirection) {
    using D = SwipeArea::SwipeDirection;
    return Common::Serialization::Names<D>({{D::Left, "Left"}, {D::Right, "Right"}, {D::Up, "Up"}, {D::Down, "Down"}});
}

}  // namespace Common::GUI

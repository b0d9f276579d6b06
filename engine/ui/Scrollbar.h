#pragma once

#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

class GameObject;

// A scroll position in [0, 1] with a handle whose length is `size` of the track; dragging the
// handle or pressing the track moves it. The value always stays within [0, 1] (and on whole
// steps when numberOfSteps > 1); OnValueChanged is raised only when it changes. Owned by its
// GameObject; main thread only.
class Scrollbar : public Selectable, public IInitializePotentialDragHandler, public IBeginDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ptr<GameObject> handleRect;
    Direction direction = Direction::BottomToTop;
    int numberOfSteps = 0;
    Signal<float> OnValueChanged;

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float Size() const { return size; }
    void SetSize(float v);

    bool OnPointerDown(PointerEventData& data) override;
    bool OnInitializePotentialDrag(PointerEventData& data) override;
    bool OnBeginDrag(PointerEventData& data) override;
    bool OnDrag(PointerEventData& data) override;

protected:
    void OnCreated() override;

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateFromPointer(glm::vec2 position);
    int Axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

    float value = 0.0f;
    float size = 0.2f;
    // Where in the handle the drag took hold, as a fraction of the track.
    float grabOffset = 0.0f;
};

}  // namespace engine

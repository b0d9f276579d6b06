#pragma once

#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

class GameObject;

// A value between a minimum and a maximum (whole numbers only when asked), set by pressing or
// dragging along the slider or from code. Values are clamped (and rounded); OnValueChanged is
// raised only when the value changes, from the pointer or from code, and a listener may set the
// value again (the inner change is reported at once, then the outer raise carries on). The fill
// rectangle grows and the handle moves with the value. Owned by its GameObject; main thread only.
class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ptr<GameObject> fillRect;
    Ptr<GameObject> handleRect;
    Direction direction = Direction::LeftToRight;
    Signal<float> OnValueChanged;

    float Value() const { return value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float NormalizedValue() const;
    void SetNormalizedValue(float v);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Changing the range clamps the value again (reporting a change).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return wholeNumbers; }
    void SetWholeNumbers(bool v);

    bool OnPointerDown(PointerEventData& data) override;
    bool OnInitializePotentialDrag(PointerEventData& data) override;
    bool OnDrag(PointerEventData& data) override;

protected:
    void OnCreated() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    void UpdateFromPointer(const PointerEventData& data);

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
};

}  // namespace engine

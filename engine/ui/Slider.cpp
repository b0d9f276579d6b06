/*
 * Maps a value between two limits to anchor positions of a fill and a handle, and maps pointer
 * positions on the track back to a value. Set is where the value is limited, stored, drawn and
 * announced; drags and setters lead there.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::OnCreated() {
    Selectable::OnCreated();
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // Sorted because the limits may be given in descending order, while std::clamp requires lo <=
    // hi.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float next = Clamp(v);
    if (next == value) return;
    value = next;
    UpdateVisuals();
    if (notify) OnValueChanged.Raise(value);
}

float Slider::NormalizedValue() const {
    // Equal limits would divide by zero. Descending limits work: 4 between 10 and 0 gives -6 / -10
    // = 0.6.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.0f, 1.0f)); }

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
    // Set returns early when the value itself stays the same, but its place between the limits has
    // still moved, so the visuals are refreshed regardless.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers = v;
    Set(value, true);
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (GameObject* fill = fillRect.Get()) {
        RectTransform& t = fill->Transform();
        // The fill grows from the end where the direction starts: n = 0.3 spans 0 to 0.3, or 0.7
        // to 1 when reversed.
        if (reverse) {
            t.anchorMin[axis] = 1.0f - n;
            t.anchorMax[axis] = 1.0f;
        } else {
            t.anchorMin[axis] = 0.0f;
            t.anchorMax[axis] = n;
        }
    }
    if (GameObject* handle = handleRect.Get()) {
        RectTransform& t = handle->Transform();
        float at = reverse ? 1.0f - n : n;
        // Both anchors meet at one point, so the handle moves without stretching.
        t.anchorMin[axis] = at;
        t.anchorMax[axis] = at;
    }
}

void Slider::UpdateFromPointer(const PointerEventData& data) {
    // The track is the handle's parent when there is a handle, else the slider itself.
    const GameObject* trackObject = &GetGameObject();
    // If no handle with a parent exists, the fill's parent serves as the track.
    if (GameObject* handle = handleRect.Get(); handle && handle->Parent()) trackObject = handle->Parent();
    else if (GameObject* fill = fillRect.Get(); fill && fill->Parent()) trackObject = fill->Parent();
    const RectTransform& track = trackObject->Transform();
    glm::vec2 local = track.InverseTransformPoint(data.position);
    Rect rect = track.GetRect();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float length = rect.Size()[axis];
    if (length <= 0.0f) return;
    // A pointer 50 units into a track of 200 gives 0.25, or 0.75 when reversed.
    float n = std::clamp((local[axis] - rect.min[axis]) / length, 0.0f, 1.0f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1.0f - n;
    SetNormalizedValue(n);
}

bool Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) UpdateFromPointer(data);
    return true;
}

// Consumed so that the press doesn't bubble to an enclosing ScrollRect and stop its glide.
bool Slider::OnInitializePotentialDrag(PointerEventData&) { return true; }

bool Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data);
    return true;
}

}  // namespace engine

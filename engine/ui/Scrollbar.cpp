/*
 * Keeps a value and a handle size, and shows both by moving the handle's anchors along its parent.
 * Pointer input goes the opposite way: OnPointerDown stores where the handle was gripped, and
 * UpdateFromPointer turns positions into values using that grip. Value changes pass through Set,
 * which redraws and optionally notifies.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::OnCreated() {
    Selectable::OnCreated();
    UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
    float next = std::clamp(v, 0.0f, 1.0f);
    // Five steps give multiples of 1/4: 0.3 becomes round(1.2) / 4 = 0.25.
    if (numberOfSteps > 1) next = std::round(next * (numberOfSteps - 1)) / (numberOfSteps - 1);
    if (next == value) return;
    value = next;
    UpdateVisuals();
    if (notify) OnValueChanged.Raise(value);
}

void Scrollbar::SetSize(float v) {
    size = std::clamp(v, 0.0f, 1.0f);
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    GameObject* handle = handleRect.Get();
    if (!handle) return;
    int axis = Axis();
    float v = Reversed() ? 1.0f - value : value;
    // The handle's start travels over the track that it leaves free: size 0.2 and value 0.5 give
    // anchors 0.4 to 0.6.
    float start = (1.0f - size) * v;
    RectTransform& t = handle->Transform();
    t.anchorMin[axis] = start;
    t.anchorMax[axis] = start + size;
}

void Scrollbar::UpdateFromPointer(glm::vec2 position) {
    const GameObject* trackObject = &GetGameObject();
    if (GameObject* handle = handleRect.Get(); handle && handle->Parent()) trackObject = handle->Parent();
    const RectTransform& track = trackObject->Transform();
    Rect rect = track.GetRect();
    int axis = Axis();
    float length = rect.Size()[axis] * (1.0f - size);
    // A handle that fills the track has nowhere to go, and dividing by its travel would fail.
    if (length <= 0.0f) return;
    float local = track.InverseTransformPoint(position)[axis] - rect.min[axis];
    // The inverse of UpdateVisuals: on a track of 100 with size 0.2 and grabOffset 0.1, a pointer
    // at 50 gives (50 - 10) / 80 = 0.5.
    float v = (local - grabOffset * rect.Size()[axis]) / length;
    if (Reversed()) v = 1.0f - v;
    SetValue(v);
}

bool Scrollbar::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return true;
    // A press on the track (not the handle) jumps there with the handle centred.
    grabOffset = size * 0.5f;
    if (GameObject* handle = handleRect.Get()) {
        const RectTransform& h = handle->Transform();
        glm::vec2 local = h.InverseTransformPoint(data.position);
        if (h.GetRect().Contains(local)) {
            float fraction = (local[Axis()] - h.GetRect().min[Axis()]) / std::max(1.0f, h.GetRect().Size()[Axis()]);
            // Gripping a 0.2 handle a quarter of the way along stores 0.05, so the handle doesn't
            // jump when the drag starts.
            grabOffset = size * fraction;
            return true;
        }
    }
    UpdateFromPointer(data.position);
    return true;
}

// Consumed so that it doesn't bubble to an enclosing ScrollRect.
bool Scrollbar::OnInitializePotentialDrag(PointerEventData&) { return true; }

bool Scrollbar::OnBeginDrag(PointerEventData&) { return true; }

bool Scrollbar::OnDrag(PointerEventData& data) {
    if (IsInteractable()) UpdateFromPointer(data.position);
    return true;
}

}  // namespace engine

/*
 * Moves a content object's anchoredPosition in response to drags, the wheel, scrollbars and
 * leftover velocity. Dragging, scrolling and the per-frame update move the content first, then in
 * Clamped mode add the correction that Offset measures through Bounds. UpdateScrollbars then
 * passes the new position to the bars and to OnValueChanged listeners. OnBeginDrag has to come
 * before OnDrag, because it records the start points that the drag is measured from. OnUpdate
 * turns the drag's motion into a velocity and spends it as a glide after release.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Scrollbar.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

GameObject* ScrollRect::View() const {
    if (GameObject* v = viewport.Get()) return v;
    return &GetGameObject();
}

// Without content both rectangles equal the view, so the scroll range and the clamping offset come
// out as zero.
void ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    const RectTransform& viewTransform = View()->Transform();
    view = viewTransform.GetRect();
    GameObject* c = content.Get();
    if (!c) {
        contentBounds = view;
        return;
    }
    // All four corners are taken into the view's space and boxed, so rotated or scaled content is
    // still fully covered.
    auto corners = c->Transform().GetWorldCorners();
    glm::vec2 first = viewTransform.InverseTransformPoint(corners[0]);
    // Seeded with a real corner: starting from a zero rectangle would pull the origin into the
    // box.
    contentBounds = {first, first};
    for (const auto& corner : corners) {
        glm::vec2 p = viewTransform.InverseTransformPoint(corner);
        contentBounds.min = glm::min(contentBounds.min, p);
        contentBounds.max = glm::max(contentBounds.max, p);
    }
    // A content smaller than the view is treated as view-sized, placed by its pivot.
    glm::vec2 pivot = c->Transform().pivot;
    for (int axis = 0; axis < 2; ++axis) {
        float excess = view.Size()[axis] - contentBounds.Size()[axis];
        // With a view 100 wide and content 60 wide the excess is 40: pivot 0 adds it all on the
        // right, pivot 0.5 adds 20 on each side.
        if (excess > 0.0f) {
            contentBounds.min[axis] -= excess * pivot[axis];
            contentBounds.max[axis] += excess * (1.0f - pivot[axis]);
        }
    }
}

// Returns the move that closes a gap between the content's edge and the view's edge, with the
// content first shifted by delta. Zero means no correction is needed, on a locked axis or in
// Unrestricted mode as well. The 0.001 tolerance keeps rounding noise from counting as a gap.
glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset{0.0f, 0.0f};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, bounds;
    Bounds(view, bounds);
    bounds.min += delta;
    bounds.max += delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        float maxOffset = view.max[axis] - bounds.max[axis];
        float minOffset = view.min[axis] - bounds.min[axis];
        if (axis == 0) {
            // View 0 to 100 and content 10 to 210 leave a gap of 10 on the left: minOffset is -10,
            // which moves the content to 0 to 200.
            if (minOffset < -0.001f) offset[axis] = minOffset;
            else if (maxOffset > 0.001f) offset[axis] = maxOffset;
        } else {
            if (maxOffset > 0.001f) offset[axis] = maxOffset;
            else if (minOffset < -0.001f) offset[axis] = minOffset;
        }
    }
    return offset;
}

// A locked axis keeps its current coordinate, so callers can pass a full position without checking
// the flags.
void ScrollRect::SetContentPosition(glm::vec2 anchored) {
    GameObject* c = content.Get();
    if (!c) return;
    glm::vec2& position = c->Transform().anchoredPosition;
    if (!horizontal) anchored.x = position.x;
    if (!vertical) anchored.y = position.y;
    position = anchored;
}

// Measures how far the view's lower-left edge lies inside the content, as a share of the hidden
// length. View 0 to 100 over content -50 to 150 gives 50 / 100 = 0.5. The result is not clamped:
// Unrestricted content moved past an edge gives values below 0 or above 1.
glm::vec2 ScrollRect::NormalizedPosition() const {
    Rect view, bounds;
    Bounds(view, bounds);
    glm::vec2 out{0.0f, 0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        float range = bounds.Size()[axis] - view.Size()[axis];
        // Content that just fits has no range to divide by, so the answer is one end or the other.
        if (range <= 0.001f) out[axis] = view.min[axis] > bounds.min[axis] ? 1.0f : 0.0f;
        else out[axis] = (view.min[axis] - bounds.min[axis]) / range;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetHorizontalNormalizedPosition(position.x);
    SetVerticalNormalizedPosition(position.y);
}

// Solves NormalizedPosition for the content's lower edge and shifts the content by the difference.
// With a range of 100, v = 1 puts that edge 100 below the view's, so the tops line up. It writes
// the position directly, so it also works while vertical is false, and v is not clamped here.
void ScrollRect::SetVerticalNormalizedPosition(float v) {
    GameObject* c = content.Get();
    if (!c) return;
    Rect view, bounds;
    Bounds(view, bounds);
    float range = bounds.Height() - view.Height();
    float wantedMin = view.min.y - v * range;
    c->Transform().anchoredPosition.y += wantedMin - bounds.min.y;
    UpdateScrollbars();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    GameObject* c = content.Get();
    if (!c) return;
    Rect view, bounds;
    Bounds(view, bounds);
    float range = bounds.Width() - view.Width();
    float wantedMin = view.min.x - v * range;
    c->Transform().anchoredPosition.x += wantedMin - bounds.min.x;
    UpdateScrollbars();
}

// Pressing stops a running glide at once, even if no drag follows.
bool ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity = {0.0f, 0.0f};
    return true;
}

bool ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled()) return false;
    // From where the press began, so the content follows the finger exactly.
    pointerStart = View()->Transform().InverseTransformPoint(data.pressPosition);
    if (GameObject* c = content.Get()) contentStart = c->Transform().anchoredPosition;
    dragging = true;
    return true;
}

bool ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging || !IsActiveAndEnabled()) return false;
    glm::vec2 local = View()->Transform().InverseTransformPoint(data.position);
    // Computed from the drag's start instead of adding up deltas, so errors don't accumulate.
    // After pushing past a clamped edge, the content stays put until the pointer has come back the
    // same distance.
    glm::vec2 position = contentStart + (local - pointerStart);
    GameObject* c = content.Get();
    if (!c) return true;
    SetContentPosition(position);
    // Offset reads the content's current transform, so it must be called after the move.
    glm::vec2 offset = Offset({0.0f, 0.0f});
    if (movementType == MovementType::Clamped) SetContentPosition(c->Transform().anchoredPosition + offset);
    UpdateScrollbars();
    return true;
}

// Velocity is kept here: OnUpdate uses it for the glide.
bool ScrollRect::OnEndDrag(PointerEventData&) {
    dragging = false;
    return true;
}

bool ScrollRect::OnScroll(PointerEventData& data) {
    GameObject* c = content.Get();
    // Not consuming the event lets it bubble on to an ancestor that can scroll.
    if (!c) return false;
    // Wheel up shows what is above: the content moves down.
    glm::vec2 delta{data.scrollDelta.x, -data.scrollDelta.y};
    // When one axis is locked, the stronger wheel direction drives the free one, so a sideways
    // wheel still scrolls a vertical list.
    if (vertical && !horizontal) {
        if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    // At a sensitivity of 30, one unit of wheel up moves the content 30 units down.
    glm::vec2 position = c->Transform().anchoredPosition + delta * scrollSensitivity;
    SetContentPosition(position);
    if (movementType == MovementType::Clamped) SetContentPosition(c->Transform().anchoredPosition + Offset({0.0f, 0.0f}));
    UpdateScrollbars();
    return true;
}

void ScrollRect::OnUpdate() {
    GameObject* c = content.Get();
    if (!c) return;
    // Unscaled time keeps the glide independent of the game's time scale.
    float dt = static_cast<float>(Time::UnscaledDeltaTime());
    glm::vec2 position = c->Transform().anchoredPosition;
    if (dragging) {
        if (dt > 0.0f) {
            glm::vec2 newVelocity = (position - previousPosition) / dt;
            // Blends towards the latest speed so one jerky frame doesn't decide the glide. A frame
            // of 0.016 s takes 16% of the new speed; from 0.1 s on it takes all of it.
            velocity = velocity + (newVelocity - velocity) * std::min(1.0f, dt * 10.0f);
        }
    } else {
        glm::vec2 offset = Offset({0.0f, 0.0f});
        // Content that is out of place before any glide, for instance after a resize, snaps back
        // and loses its velocity.
        if (movementType == MovementType::Clamped && (offset.x != 0.0f || offset.y != 0.0f)) {
            SetContentPosition(position + offset);
            velocity = {0.0f, 0.0f};
        } else if (inertia && dt > 0.0f && (velocity.x != 0.0f || velocity.y != 0.0f)) {
            // decelerationRate is the share of speed left after one second, whatever the frame
            // rate: at 0.135, 1000 units per second drop to 135.
            velocity *= std::pow(decelerationRate, dt);
            // Exponential decay never reaches zero by itself, so slow movement is cut off here.
            if (std::abs(velocity.x) < 1.0f) velocity.x = 0.0f;
            if (std::abs(velocity.y) < 1.0f) velocity.y = 0.0f;
            SetContentPosition(position + velocity * dt);
            glm::vec2 after = Offset({0.0f, 0.0f});
            if (movementType == MovementType::Clamped && (after.x != 0.0f || after.y != 0.0f)) {
                SetContentPosition(c->Transform().anchoredPosition + after);
                // Hitting an edge stops only that axis; the other one glides on.
                if (after.x != 0.0f) velocity.x = 0.0f;
                if (after.y != 0.0f) velocity.y = 0.0f;
            }
        } else if (!inertia) {
            velocity = {0.0f, 0.0f};
        }
    }
    // Recorded on idle frames too, so the first frame of a drag measures only its own movement.
    previousPosition = c->Transform().anchoredPosition;
    UpdateScrollbars();
}

// Clearing dragging makes OnDrag refuse further events until a new OnBeginDrag, even if the
// component is enabled again mid-drag.
void ScrollRect::OnDisabled() {
    dragging = false;
    velocity = {0.0f, 0.0f};
}

// The handlers capture this, so they must not stay connected to scrollbars that outlive the
// component.
void ScrollRect::OnDestroyed() {
    horizontalConnection.Disconnect();
    verticalConnection.Disconnect();
}

void ScrollRect::UpdateScrollbars() {
    glm::vec2 normalized = NormalizedPosition();
    Rect view, bounds;
    Bounds(view, bounds);
    // While set, OnScrollbarValue ignores the bars, so writing to them can't move the content in
    // turn.
    updatingScrollbars = true;
    if (Scrollbar* h = horizontalScrollbar.Get()) {
        // The handle shows the visible share: a view of 100 over content of 400 gives 0.25.
        h->SetSize(bounds.Width() > 0.0f ? std::clamp(view.Width() / bounds.Width(), 0.0f, 1.0f) : 1.0f);
        h->SetValueWithoutNotify(normalized.x);
    }
    if (Scrollbar* v = verticalScrollbar.Get()) {
        v->SetSize(bounds.Height() > 0.0f ? std::clamp(view.Height() / bounds.Height(), 0.0f, 1.0f) : 1.0f);
        v->SetValueWithoutNotify(normalized.y);
    }
    updatingScrollbars = false;
    if (normalized != lastNormalized) {
        bool first = lastNormalized.x < 0.0f;
        // Stored before raising, so a listener that moves the content re-enters with the new value
        // to compare against. The initial -1 makes the first call store the position without
        // raising.
        lastNormalized = normalized;
        if (!first) OnValueChanged.Raise(normalized);
    }
}

void ScrollRect::OnScrollbarValue(int axis, float value) {
    if (updatingScrollbars) return;
    if (axis == 0) SetHorizontalNormalizedPosition(value);
    else SetVerticalNormalizedPosition(value);
}

// Disconnects the previous bar first so that it no longer drives the content; null just detaches
// it.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* scrollbar) {
    horizontalConnection.Disconnect();
    horizontalScrollbar = Ptr<Scrollbar>(scrollbar);
    if (scrollbar) horizontalConnection = scrollbar->OnValueChanged.Add([this](float v) { OnScrollbarValue(0, v); });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* scrollbar) {
    verticalConnection.Disconnect();
    verticalScrollbar = Ptr<Scrollbar>(scrollbar);
    if (scrollbar) verticalConnection = scrollbar->OnValueChanged.Add([this](float v) { OnScrollbarValue(1, v); });
}

}  // namespace engine

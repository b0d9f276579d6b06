#pragma once

#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/ui/PointerEvents.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"

namespace engine {

class GameObject;
class Scrollbar;

// Scrolls its content inside a viewport (which should carry a RectMask2D to clip it) by dragging,
// the mouse wheel or its scrollbars. Clamped movement keeps the content covering the viewport; a
// released drag keeps moving with inertia. Normalized positions run from 0 (left, bottom) to 1
// (right, top). OnValueChanged is raised with the normalized position when it changes.
// Owned by its GameObject; main thread only.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ptr<GameObject> content;
    // The visible area; its own object when unset.
    Ptr<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 30.0f;
    Signal<glm::vec2> OnValueChanged;

    void SetHorizontalScrollbar(Scrollbar* scrollbar);
    void SetVerticalScrollbar(Scrollbar* scrollbar);

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    glm::vec2 Velocity() const { return velocity; }
    void StopMovement() { velocity = {0.0f, 0.0f}; }
    bool IsDragging() const { return dragging; }

    bool OnInitializePotentialDrag(PointerEventData& data) override;
    bool OnBeginDrag(PointerEventData& data) override;
    bool OnDrag(PointerEventData& data) override;
    bool OnEndDrag(PointerEventData& data) override;
    bool OnScroll(PointerEventData& data) override;

protected:
    void OnUpdate() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    GameObject* View() const;
    // Content and view rectangles in the view's space.
    void Bounds(Rect& view, Rect& contentBounds) const;
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 anchored);
    void UpdateScrollbars();
    void OnScrollbarValue(int axis, float value);

    glm::vec2 pointerStart{0.0f, 0.0f};
    glm::vec2 contentStart{0.0f, 0.0f};
    glm::vec2 velocity{0.0f, 0.0f};
    glm::vec2 previousPosition{0.0f, 0.0f};
    glm::vec2 lastNormalized{-1.0f, -1.0f};
    bool dragging = false;
    bool updatingScrollbars = false;
    Ptr<Scrollbar> horizontalScrollbar;
    Ptr<Scrollbar> verticalScrollbar;
    ScopedConnection horizontalConnection;
    ScopedConnection verticalConnection;
};

}  // namespace engine

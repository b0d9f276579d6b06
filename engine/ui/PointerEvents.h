#pragma once

#include "engine/core/Ptr.h"

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// What one pointer is doing, handed to the pointer handlers. Positions are canvas units (origin
// lower-left, y up). Owned by the event system; handlers read it during the call.
struct PointerEventData {
    int pointerId = 0;
    // A mouse keeps hovering after release; a touch leaves when lifted.
    bool isMouse = false;
    glm::vec2 position{0.0f, 0.0f};
    // Movement since the previous event of this pointer.
    glm::vec2 delta{0.0f, 0.0f};
    glm::vec2 pressPosition{0.0f, 0.0f};
    glm::vec2 scrollDelta{0.0f, 0.0f};
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // The topmost object under the pointer now.
    Ptr<GameObject> pointerCurrentRaycast;
    // The object the pointer is over (its enter handlers ran).
    Ptr<GameObject> pointerEnter;
    // The object that took the press (down handler that consumed it, else the click handler).
    Ptr<GameObject> pointerPress;
    // The object that was hit when the press began.
    Ptr<GameObject> rawPointerPress;
    // The object that receives the drag events.
    Ptr<GameObject> pointerDrag;
};

// Pointer handlers, implemented by components. Each says whether it consumed the event: the
// event bubbles from the object under the pointer up its ancestors to the first handler that
// consumes it. On release the order is up, click, drop, end drag.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual bool OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual bool OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual bool OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual bool OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual bool OnPointerExit(PointerEventData& data) = 0;
};
// Told when a press lands on a drag handler, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual bool OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual bool OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual bool OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual bool OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual bool OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual bool OnScroll(PointerEventData& data) = 0;
};
// Told when the event system's selection (the keyboard focus) moves to or away from the object.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

}  // namespace engine

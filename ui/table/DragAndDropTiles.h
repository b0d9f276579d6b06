#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"

#include <glm/vec2.hpp>

namespace Tessary::UI {

// The local player's hand tile under the pointer: a short press is its click, a drag carries it
// over the table, and a drop on a grey ghost plays it there; dropped anywhere else it slides back
// into the row. Every drag's end is also announced on EndDragGlobal (the table clears its ghosts
// on it). Owned by the tile's GameObject; main thread only.
class DragAndDropTiles : public engine::Component,
                         public engine::IPointerClickHandler,
                         public engine::IBeginDragHandler,
                         public engine::IDragHandler,
                         public engine::IEndDragHandler {
public:
    // The farthest a press may travel (canvas units) and still be a click.
    static constexpr float CLICK_DISTANCE = 10.0f;
    // The scale of the local hand's row: a drag moves the tile in the row's units.
    static constexpr float ROW_SCALE = 1.5f;

    // Bound in the template: a click, the end of a drag, the start of a drag.
    engine::Signal<> Click;
    engine::Signal<> EndDrag;
    engine::Signal<> BeginDrag;
    // The rectangle that is dragged (the tile), and the hand row it belongs to.
    engine::Ptr<engine::GameObject> TileContainer;
    engine::Ptr<engine::GameObject> HandParent;

    // Raised when a drag of any hand tile ends.
    static engine::Signal<>& EndDragGlobal();

    bool OnBeginDrag(engine::PointerEventData& data) override;
    bool OnDrag(engine::PointerEventData& data) override;
    bool OnEndDrag(engine::PointerEventData& data) override;
    bool OnPointerClick(engine::PointerEventData& data) override;
    // EndDrag, then EndDragGlobal.
    void EndDragInvoke();
    // Plays the tile on the first grey ghost under `position` (front to back, past the dragged
    // tile itself); with none there the row takes the tile back.
    void RaycastMouse(glm::vec2 position);
};

}  // namespace Tessary::UI

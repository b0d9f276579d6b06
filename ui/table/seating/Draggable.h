#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/ui/PointerEvents.h"

namespace Common::GUI {

// A player card the room manager drags between the drop zones of the waiting room. While it is
// dragged it leaves its zone for the zone's parent (drawn above the zones, letting pointer rays
// through to them), follows the pointer, and a gap of its size shows in the zone it would land
// in; at the end it goes into the zone that took the drop, or back to its own, at the gap's
// place. Pointer positions are canvas units, which are the card's world units. Owns the gap while
// a drag runs; owned by its GameObject; main thread only.
class Draggable : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler {
public:
    // Where the card goes when the drag ends: its own zone, or the zone that took the drop.
    engine::Ptr<engine::GameObject> parentToReturnTo;
    // The zone in which the gap shows while dragging.
    engine::Ptr<engine::GameObject> placeHolderParent;

    // Whether a drag of this card runs (the gap exists).
    bool IsDragging() const { return placeHolder.Get() != nullptr; }
    // The gap while a drag runs, else null.
    engine::GameObject* PlaceHolder() const { return placeHolder.Get(); }
    // Ends a running drag where the card is: the gap goes, the card takes rays again and the
    // drag's later events are ignored. The caller puts the card where it belongs.
    void CancelDrag();

    bool OnBeginDrag(engine::PointerEventData& data) override;
    bool OnDrag(engine::PointerEventData& data) override;
    bool OnEndDrag(engine::PointerEventData& data) override;

protected:
    void OnDestroyed() override;

private:
    void BlockRays(bool block);
    void RemovePlaceHolder();
    int GapIndex() const;

    engine::Ptr<engine::GameObject> placeHolder;
};

}  // namespace Common::GUI

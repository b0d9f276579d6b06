#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"

namespace Common::GUI {

class Draggable;

// An area of the waiting room that takes player cards (your team, rival team, players in room)
// up to a limit, and reports each card that is dropped here or dragged out of here with the
// player's id and the zone's new card count. Its children are its cards (and the gap of a card
// being dragged); hidden children do not count. Owned by its GameObject; main thread only.
class DropZone : public engine::Component,
                 public engine::IDropHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
public:
    // A card was dropped here or dragged out of here: (user id, the zone's card count).
    engine::Signal<int, int> SlotPlayerCountChanged;
    // The capacity set on the scene object.
    int maxLimit = 0;

    int MaxLimit() const { return maxLimit; }
    // The capacity in force: back to MaxLimit whenever the zone is enabled.
    int CurrentLimit() const { return currentLimit; }
    void SetCurrentLimit(int value) { currentLimit = value; }
    // The shown cards below the zone (a card being dragged is not below it).
    int PlayerCount() const;

    bool OnDrop(engine::PointerEventData& data) override;
    bool OnPointerEnter(engine::PointerEventData& data) override;
    bool OnPointerExit(engine::PointerEventData& data) override;

protected:
    void OnEnabled() override { currentLimit = maxLimit; }

private:
    // The card a running drag carries, or null.
    static Draggable* Dragged(const engine::PointerEventData& data);
    // The shown children, the gap included.
    int ShownChildren() const;
    static int UserIdOf(const Draggable& card);

    int currentLimit = 0;
};

}  // namespace Common::GUI

/*
 * Steers a dragged card by writing two zone references on it; the card does the moving itself.
 * Entering claims the gap for this zone, leaving hands it to the card's return zone, and a drop
 * makes this zone the return zone. Limits are checked against shown children, not cards.
 */
#include "ui/table/seating/DropZone.h"

#include "engine/core/GameObject.h"
#include "ui/table/UserView.h"
#include "ui/table/seating/Draggable.h"

#include <algorithm>

namespace Common::GUI {

int DropZone::PlayerCount() const {
    int count = 0;
    for (const Draggable* card : GetGameObject().GetComponentsInChildren<Draggable>(false))
        if (card->IsActiveAndEnabled()) ++count;
    return count;
}

int DropZone::ShownChildren() const {
    int count = 0;
    for (engine::GameObject* child : GetGameObject().Children())
        if (child->ActiveSelf()) ++count;
    return count;
}

// A cancelled drag gives null even if the pointer still names the card, so the handlers ignore it.
Draggable* DropZone::Dragged(const engine::PointerEventData& data) {
    engine::GameObject* object = data.pointerDrag.Get();
    if (!object) return nullptr;
    auto* card = object->GetComponent<Draggable>();
    return card && card->IsDragging() ? card : nullptr;
}

// Without a UserView the id is 0, and listeners are still told.
int DropZone::UserIdOf(const Draggable& card) {
    auto* user = card.GetGameObject().GetComponent<Tessary::UI::UserView>();
    return user ? user->UserId() : 0;
}

bool DropZone::OnPointerEnter(engine::PointerEventData& data) {
    Draggable* card = Dragged(data);
    if (!card) return false;
    if (ShownChildren() <= currentLimit) card->placeHolderParent = engine::Ptr<engine::GameObject>(&GetGameObject());
    return false;
}

bool DropZone::OnPointerExit(engine::PointerEventData& data) {
    Draggable* card = Dragged(data);
    // If another zone has already claimed the gap, this exit must not take it back.
    if (!card || card->placeHolderParent.Get() != &GetGameObject()) return false;
    // The gap is one of the children.
    if (ShownChildren() > currentLimit + 1) return false;
    card->placeHolderParent = card->parentToReturnTo;
    SlotPlayerCountChanged.Raise(UserIdOf(*card), std::max(0, PlayerCount()));
    return false;
}

bool DropZone::OnDrop(engine::PointerEventData& data) {
    Draggable* card = Dragged(data);
    // With limit 5, four cards plus the gap pass; five plus the gap make 6, and the return zone
    // stays unchanged.
    if (!card || ShownChildren() > currentLimit) return false;
    card->parentToReturnTo = engine::Ptr<engine::GameObject>(&GetGameObject());
    // Counted although the end of the drag, which comes after the drop, only moves it in.
    SlotPlayerCountChanged.Raise(UserIdOf(*card), PlayerCount() + 1);
    return true;
}

}  // namespace Common::GUI

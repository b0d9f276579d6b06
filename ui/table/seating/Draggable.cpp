/*
 * Lets a card be dragged between zones while a placeholder keeps its gap in the layout. Beginning
 * a drag lifts the card out of its zone, each move shifts the gap, and the end puts the card at
 * the gap's index under parentToReturnTo. A live placeholder is what marks a drag as running, so
 * moves and ends without one are refused.
 */
#include "ui/table/seating/Draggable.h"

#include "engine/render/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"

namespace Common::GUI {

bool Draggable::OnBeginDrag(engine::PointerEventData&) {
    engine::GameObject& card = GetGameObject();
    engine::GameObject* zone = card.Parent();
    if (!zone) return false;
    RemovePlaceHolder();

    engine::GameObject* gap = engine::GameObject::Create("PlaceHolder", zone);
    gap->Transform().sizeDelta = card.Transform().GetRect().Size();
    auto* gapLayout = gap->AddComponent<engine::LayoutElement>();
    const auto* own = card.GetComponent<engine::LayoutElement>();
    gapLayout->preferredWidth = own ? own->preferredWidth : engine::LayoutElement::GetPreferredSize(card, 0);
    gapLayout->preferredHeight = own ? own->preferredHeight : engine::LayoutElement::GetPreferredSize(card, 1);
    // Zero flexible size keeps the gap at the card's preferred size when the layout has spare
    // room.
    gapLayout->flexibleWidth = 0.0f;
    gapLayout->flexibleHeight = 0.0f;
    gap->SetSiblingIndex(card.SiblingIndex());
    placeHolder = engine::Ptr<engine::GameObject>(gap);

    parentToReturnTo = engine::Ptr<engine::GameObject>(zone);
    placeHolderParent = engine::Ptr<engine::GameObject>(zone);
    // Out of the zone's layout, drawn above the zones, and letting the rays reach them.
    card.SetParent(zone->Parent());
    BlockRays(false);
    return true;
}

bool Draggable::OnDrag(engine::PointerEventData& data) {
    engine::GameObject* gap = placeHolder.Get();
    if (!gap) return false;
    Transform().SetPosition(data.position);
    engine::GameObject* target = placeHolderParent.Get();
    if (!target) return true;
    if (gap->Parent() != target) gap->SetParent(target);
    gap->SetSiblingIndex(GapIndex());
    return true;
}

// Finds the first child to the right of the card. A gap left of that child gives up its own slot
// when it moves, hence the minus one: with A at 100, the gap at 200, B at 300, C at 400 and the
// card at 350, C has index 3 and the result is 2, between B and C.
int Draggable::GapIndex() const {
    engine::GameObject* target = placeHolderParent.Get();
    engine::GameObject* gap = placeHolder.Get();
    float x = Transform().Position().x;
    int count = static_cast<int>(target->ChildCount());
    for (int i = 0; i < count; ++i) {
        if (target->Child(i)->Transform().Position().x <= x) continue;
        return gap->SiblingIndex() < i ? i - 1 : i;
    }
    return count;
}

bool Draggable::OnEndDrag(engine::PointerEventData&) {
    engine::GameObject* gap = placeHolder.Get();
    if (!gap) return false;
    // Read before the card is reparented, since inserting the card shifts the gap.
    int index = gap->SiblingIndex();
    if (engine::GameObject* home = parentToReturnTo.Get()) {
        GetGameObject().SetParent(home);
        GetGameObject().SetSiblingIndex(index);
    }
    BlockRays(true);
    RemovePlaceHolder();
    return true;
}

// Ends the drag without reparenting the card, which stays under its current parent.
void Draggable::CancelDrag() {
    if (!IsDragging()) return;
    BlockRays(true);
    RemovePlaceHolder();
}

void Draggable::BlockRays(bool block) {
    if (auto* group = GetGameObject().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = block;
}

void Draggable::RemovePlaceHolder() {
    engine::GameObject* gap = placeHolder.Get();
    // Forgets the gap first, so a repeated call finds nothing to remove.
    placeHolder.Reset();
    if (!gap) return;
    // Out of the zone's counts at once; the object itself goes at the end of the frame.
    gap->SetActive(false);
    engine::GameObject::Destroy(gap);
}

void Draggable::OnDestroyed() { RemovePlaceHolder(); }

}  // namespace Common::GUI

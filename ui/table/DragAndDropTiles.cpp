/*
 * Turns pointer events on a hand tile into a drag, a drop or a click. A drag moves TileContainer;
 * at its end RaycastMouse looks for a table spot under the pointer and, if none takes the tile,
 * puts the row back in order. EndDrag and EndDragGlobal follow the drop search.
 */
#include "ui/table/DragAndDropTiles.h"

#include "engine/core/ProcessState.h"
#include "engine/ui/EventSystem.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/TileView.h"

#include <glm/geometric.hpp>

namespace Tessary::UI {

engine::Signal<>& DragAndDropTiles::EndDragGlobal() {
    static engine::Signal<> signal;
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("DragAndDropTiles.EndDragGlobal", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

bool DragAndDropTiles::OnBeginDrag(engine::PointerEventData&) {
    BeginDrag.Raise();
    if (engine::GameObject* tile = TileContainer.Get()) tile->SetAsLastSibling();
    return true;
}

// At a row scale of 2, a pointer delta of 10 moves the tile by 5.
bool DragAndDropTiles::OnDrag(engine::PointerEventData& data) {
    // Pointer movement comes in canvas units already; the row's own scale is taken out.
    if (engine::GameObject* tile = TileContainer.Get()) tile->Transform().anchoredPosition += data.delta / ROW_SCALE;
    return true;
}

bool DragAndDropTiles::OnEndDrag(engine::PointerEventData& data) {
    // The drop is looked for before the ghosts are cleared.
    engine::Ptr<DragAndDropTiles> self(this);
    // The tile click in the search can lead to this object being destroyed, hence the check before
    // raising the signals.
    RaycastMouse(data.position);
    if (self) EndDragInvoke();
    return true;
}

bool DragAndDropTiles::OnPointerClick(engine::PointerEventData& data) {
    if (glm::distance(data.position, data.pressPosition) <= CLICK_DISTANCE) Click.Raise();
    return true;
}

void DragAndDropTiles::EndDragInvoke() {
    EndDrag.Raise();
    EndDragGlobal().Raise();
}

void DragAndDropTiles::RaycastMouse(glm::vec2 position) {
    engine::EventSystem* events = engine::EventSystem::Current();
    if (events) {
        for (engine::GameObject* hit : events->RaycastAll(position)) {
            engine::GameObject* parent = hit->Parent();
            engine::GameObject* grandparent = parent ? parent->Parent() : nullptr;
            auto* view = grandparent ? grandparent->GetComponent<TileView>() : nullptr;
            // The TileView sits two levels above the object hit. The first one that passes all
            // three tests takes the drop, and the row is left alone.
            if (!view || !grandparent->CompareTag("Domino Table Tile") || !view->IsPossibleInstallationLocation) continue;
            view->OnTileClicked(false);
            return;
        }
    }
    engine::GameObject* row = HandParent.Get();
    if (auto* grid = row ? row->GetComponent<CustomGrid>() : nullptr) {
        // Sorted first, as the slots follow sibling order; a tile dropped elsewhere in the row
        // thus keeps its new place.
        grid->SortTiles();
        grid->CalculateHandSpacing(true);
    }
}

}  // namespace Tessary::UI

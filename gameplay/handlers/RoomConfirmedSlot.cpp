/*
 * Connects a waiting room's Confirmed to one listener at a time.
 */
#include "gameplay/handlers/RoomConfirmedSlot.h"

#include "ui/table/room/PrebattleView.h"

namespace Tessary::Gameplay::Handlers {

void RoomConfirmedSlot::Listen(UI::PrebattleView* view, Listener listener) {
    // Cleared before the view is tested, so a null view still ends the old listener.
    Clear();
    if (view) connection = view->Confirmed.Add(std::move(listener));
}

}  // namespace Tessary::Gameplay::Handlers

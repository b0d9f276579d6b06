#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "gameplay/TableViews.h"

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {

// The room manager's part of the options panel: cancel the game (outside the waiting room) and
// close the room (in the waiting room), each confirmed in the popup first. Names the controller
// and the popup; main thread only.
class ManagerControlView : public Common::GUI::BaseTargetViewer<bool> {
public:
    engine::Ptr<Gameplay::Prototype> prototype;
    engine::Ptr<WarningPopupView> warningPopupView;
    engine::Ptr<engine::GameObject> cancelGameButton;

    using BaseTargetViewer::Show;
    // Opens the part; the cancel-game button only outside the waiting room.
    void Show(bool target) override;

    // Scene buttons.
    // Asks, then sends confirmCancelGame and shows the loading overlay.
    void CancelGame();
    // During a game it only tells that the room stays; in the waiting room it asks, then closes
    // the room.
    void TerminateRoomPressed();
    void AssignManager() {}
    void RemovePlayer() {}
    void BackPressed() {}
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Toggle.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/RoomManagmentData.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

class UserView;

// The room manager's dialog over the other players of the room, card i for users[i]: kick toggles
// mark players to remove, manager toggles (at most one on) choose the next manager. The table
// holds two, one laid out with manager toggles (hand-over) and one with kick toggles (removal);
// confirm raises Updated with the edited record, which the table sends as roomManagement. The
// toggles sit on the cards, so a hidden card's toggle counts as off. Owned by its GameObject;
// main thread only.
class RoomManagmentView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::RoomManagmentData>> {
public:
    // The confirmed record.
    engine::Signal<std::shared_ptr<::Server::Data::RoomManagmentData>> Updated;
    std::vector<engine::Ptr<UserView>> userViewers;
    std::vector<engine::Ptr<engine::Toggle>> kickToggles;
    std::vector<engine::Ptr<engine::Toggle>> managerToggles;

    using BaseTargetViewer::Show;
    // Shows a card per user with every toggle off.
    void Show(std::shared_ptr<::Server::Data::RoomManagmentData> data) override;
    // Writes the marks into the record, raises Updated with it and hides. Nothing without a record.
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked() { Hide(); }
    // Keeps at most one manager toggle on.
    void OnManagerChanged(engine::Toggle* current, bool isOn);

private:
    std::vector<engine::ScopedConnection> managerListeners;
};

}  // namespace Tessary::UI

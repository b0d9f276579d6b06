#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/Player.h"

#include <memory>

namespace Tessary::UI {

class HandView;

// One seat at the table: the player bound to it and the seat's hand. The seat whose object name
// holds "Bottom" is the local player's. Owned by its GameObject; main thread only.
class UserView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::Player>> {
public:
    // The player's name, cut to 10 characters and "...".
    engine::Ptr<engine::Text> userName;
    engine::Ptr<UI::HandView> handView;
    // The seat is the local player's (a template setting).
    bool isMine = false;
    // This seat's turn runs.
    bool StepInProgress = false;

    int UserId() const { return userId; }
    using BaseTargetViewer::Show;
    // Binds the player to the seat: its id and name.
    void Show(std::shared_ptr<::Server::Data::Player> player) override;
    UI::HandView* HandView() const { return handView.Get(); }
    // Ends the seat's turn display.
    void ResetProgress() {}
    // Clears the seat for the next round: its hand is hidden.
    void Reset();

private:
    int userId = 0;
};

}  // namespace Tessary::UI

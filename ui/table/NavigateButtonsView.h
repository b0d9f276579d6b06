#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"

namespace Tessary::UI {

class ManagerControlView;
class UserControlView;

// The in-game options panel: the player's part alone (with a back button, on a background 958
// wide) or, for the manager of a private room, the manager's part beside it (the background and
// the player's part as the scene placed them). Names its two parts; main thread only.
class NavigateButtonsView : public Common::GUI::BaseTargetViewer<bool> {
public:
    // The background's width in the player's layout.
    static constexpr float PLAYER_LAYOUT_WIDTH = 958.0f;

    engine::Ptr<UserControlView> userControlView;
    engine::Ptr<ManagerControlView> managerControlView;
    engine::Ptr<engine::GameObject> back;
    engine::Ptr<engine::GameObject> backButton;
    // Hidden for a player who is not signed in; none until the skins store exists.
    engine::Ptr<engine::GameObject> storeButton;

    using BaseTargetViewer::Show;
    // Lays the panel out for the manager (true) or a player (false) and opens it.
    void Show(bool manager) override;
    // Scene button.
    void OnBackPressed() { Hide(); }

protected:
    void OnCreated() override;

private:
    float startPositionX = 0.0f;
    float startRectX = 0.0f;
};

}  // namespace Tessary::UI

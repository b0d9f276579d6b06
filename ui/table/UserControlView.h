#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "gameplay/TableViews.h"

namespace engine {
class Button;
}

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {

class GameRulesView;

// The player's part of the options panel: sound effects on or off (stored in "Settings"), the
// rules, the store, quitting to the main menu, and leaving a private room; the irreversible ones
// are confirmed in the popup first. Names the controller, the popup and the rules view; main
// thread only.
class UserControlView : public Common::GUI::BaseTargetViewer<bool> {
public:
    engine::Ptr<engine::GameObject> _soundOn;
    engine::Ptr<engine::GameObject> _soundOff;
    engine::Ptr<engine::Button> leaveroomButton;
    engine::Ptr<Gameplay::Prototype> prototype;
    engine::Ptr<WarningPopupView> warningPopupView;
    engine::Ptr<GameRulesView> gameRules;

    using BaseTargetViewer::Show;
    // Opens the part (target: the manager's layout): the leave button only for a player of a
    // private multiplayer room who is not its manager, the sound button as stored.
    void Show(bool target) override;

    // Scene buttons.
    void UpdateSoundPressed();
    void GameRulesPressed();
    void StorePressed() { Hide(); }
    void QuitPressed();
    void LeaveRoomPressed();

    bool IsOn() const { return _isOn; }

private:
    void SetSound(bool on);

    bool _isOn = false;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/GameObject.h"

#include <glm/vec2.hpp>

#include <string>

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {
class PrebattleView;
class RoomManagmentView;
class RoundConfirmationView;
class TeamRoundConfirmationView;
class UserView;
namespace Popups::WarningPopup {
class CancelPopupView;
class WarningPopupView;
}  // namespace Popups::WarningPopup
}  // namespace Tessary::UI

namespace scenes::table {

// The panels of the game table around a round, each built under `parent` and hidden until its
// view shows it; the table controller holds them. Texts are given by id and follow the interface
// language; the few fixed English texts are the views' own. Main thread only.

// The waiting room: the three zones with four player cards, the room's settings with their
// pickers and editors, the password, the manager's dialogs' buttons and the start button.
Tessary::UI::PrebattleView* WaitingRoomPanel(engine::GameObject* parent, Tessary::Gameplay::Prototype* table,
                                             Tessary::UI::Popups::WarningPopup::WarningPopupView* warning);
// The tip shown on the table after the waiting room of a private room closes.
engine::GameObject* WaitingRoomTips(engine::GameObject* parent);

// A manager's dialog over the other players: with manager toggles (hand-over) or kick toggles.
Tessary::UI::RoomManagmentView* RoomDialog(engine::GameObject* parent, const std::string& name, const std::string& titleId,
                                           bool managerToggles);

// The start-of-game request (accept through the table) and the team-round panel.
Tessary::UI::RoundConfirmationView* RoundConfirmationPanel(engine::GameObject* parent, Tessary::Gameplay::Prototype* table);
Tessary::UI::TeamRoundConfirmationView* TeamRoundPanel(engine::GameObject* parent);

// The popup pair above every panel: the warning popup and the countdown beside it.
Tessary::UI::Popups::WarningPopup::WarningPopupView* WarningPopup(engine::GameObject* parent);
Tessary::UI::Popups::WarningPopup::CancelPopupView* CountdownPopup(engine::GameObject* parent);

// Builders shared by the panels.
// A framed card of `size` at the middle of `root` (no shade).
engine::GameObject* DialogCard(engine::GameObject* root, glm::vec2 size);
// `root` stretched over the screen with a shade that takes every touch below, and a framed card
// of `size` in its middle, which is returned.
engine::GameObject* ModalCard(engine::GameObject* root, glm::vec2 size);
// A player card: a UserView with its name, draggable when asked.
Tessary::UI::UserView* PlayerCard(engine::GameObject* parent, const std::string& name, glm::vec2 size, bool draggable);

}  // namespace scenes::table

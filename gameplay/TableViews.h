#pragma once

// The views of the table that the controller and its handlers hold by weak handle. Each is
// declared here so that the handler table can name it; the views themselves live in ui/.
namespace Tessary::UI {
class ChatNotificator;
class DominosStackView;
class GameOverView;
class GiftTableView;
class NavigateButtonsView;
class PrebattleView;
class PublicChatView;
class RoomManagmentView;
class RoundConfirmationView;
class RoundOverView;
class StockView;
class TableView;
class TeamRoundConfirmationView;
class UserView;
}  // namespace Tessary::UI

namespace Tessary::UI::Popups::WarningPopup {
class CancelPopupView;
class WarningPopupView;
}  // namespace Tessary::UI::Popups::WarningPopup

namespace Tessary::UI {
using Popups::WarningPopup::CancelPopupView;
using Popups::WarningPopup::WarningPopupView;
}  // namespace Tessary::UI

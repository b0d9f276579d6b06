// The start-of-game request and the team-round panel.
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"

namespace scenes::table {

using engine::GameObject;
using engine::TextAlignment;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// A round countdown badge at `position` of `card`, its number returned.
engine::Text* TimerBadge(GameObject* card, glm::vec2 position) {
    // The badge is centred on `position`, and its circle is made before the number so that the
    // number draws on top. The caller keeps the returned text to write the seconds into.
    GameObject* badge = menu::Node(card, "Timer", {150, 150}, position);
    // Neither the circle nor the number is a raycast target, so the badge takes no touch meant for
    // a control under it.
    Widgets::MakeImage(badge, "Back", "Circle", {150, 150}, LobbyLook::PANEL_EDGE)->raycastTarget = false;
    engine::Text* number = menu::Caption(badge, "Seconds", 70, {150, 110}, {0, 0}, LobbyLook::PANEL);
    number->raycastTarget = false;
    return number;
}

// One "name: value" line of the request, the value returned.
engine::Text* InfoRow(GameObject* card, const std::string& name, const std::string& titleId, float y) {
    // The two boxes are placed by their centres and their texts are aligned toward each other. The
    // title ends at -250 + 210 = -40 and the value starts at 250 - 240 = 10, so a gap of 50 stays
    // between them in each row.
    menu::Label(card, name + "Title", titleId, 38, {420, 56}, {-250, y}, LobbyLook::CREAM, TextAlignment::Right);
    return menu::Caption(card, name, 40, {480, 56}, {250, y}, LobbyLook::GOLD, TextAlignment::Left);
}

}  // namespace

// Builds the request under its own root, hands the view the texts it fills in, and returns it
// inactive. The view hides the whole root, so the card and its buttons disappear together. `table`
// is kept by the Accept button and has to outlive the panel.
Tessary::UI::RoundConfirmationView* RoundConfirmationPanel(GameObject* parent, Tessary::Gameplay::Prototype* table) {
    GameObject* root = GameObject::Create("RoundConfirmation", parent);
    auto* view = root->AddComponent<Tessary::UI::RoundConfirmationView>();
    view->SetObjectToHide(root);
    GameObject* card = ModalCard(root, {1240, 700});
    menu::Label(card, "Title", "ID_ROUND_CONFIRM_TITLE", 54, {1100, 80}, {0, 270}, LobbyLook::GOLD);
    view->_teamsText = engine::Ptr<engine::Text>(menu::Caption(card, "Teams", 42, {1160, 110}, {0, 160}));
    view->_gameTypeText = engine::Ptr<engine::Text>(InfoRow(card, "GameType", "ID_ROUND_CONFIRM_GAME", 50));
    view->_actionTimeText = engine::Ptr<engine::Text>(InfoRow(card, "ActionTime", "ID_MOVE_TIME", -20));
    view->_betSizeText = engine::Ptr<engine::Text>(InfoRow(card, "Bet", "ID_BET", -90));
    view->_timerText = engine::Ptr<engine::Text>(TimerBadge(card, {470, -10}));
    // Accepting goes straight to the table's prototype, while declining goes through the view.
    menu::TextButton(card, "Accept", "ID_ROUND_CONFIRM_ACCEPT", {400, 110}, {-230, -240},
                     [table] { table->OnConfirmButtonClicked(); });
    menu::TextButton(card, "Decline", "ID_ROUND_CONFIRM_DECLINE", {400, 110}, {230, -240},
                     [view] { view->OnCancelButtonClicked(); }, engine::Color::Bytes(230, 230, 230));
    // At 0 the request goes away and the server's own time-out decides; nothing is sent.
    engine::Ptr<Tessary::UI::RoundConfirmationView> self(view);
    // The handle is resolved each time the action runs, so a run after the view is gone finds null
    // and does nothing.
    view->_kilnAction.push_back([self] {
        if (auto* shown = self.Get()) shown->Hide();
    });
    // Deactivated last, once the children and the view's fields are in place, so the panel stays
    // unseen until something activates the root.
    root->SetActive(false);
    return view;
}

// Builds one card with two alternative contents, one for the team and one for the opponent. Both
// fill the card at the same place and both are left active here, so the view needs both handles to
// show one and hide the other.
Tessary::UI::TeamRoundConfirmationView* TeamRoundPanel(GameObject* parent) {
    GameObject* root = GameObject::Create("TeamRoundConfirmation", parent);
    auto* view = root->AddComponent<Tessary::UI::TeamRoundConfirmationView>();
    view->SetObjectToHide(root);
    GameObject* card = ModalCard(root, {1040, 560});
    // The badge hangs on the card and not on either content panel, so the countdown stays visible
    // whichever of the two is shown.
    view->timerText = engine::Ptr<engine::Text>(TimerBadge(card, {0, 150}));

    GameObject* team = menu::Node(card, "TeamPanel", {1040, 560});
    menu::Label(team, "Title", "ID_TEAM_ROUND_TITLE", 46, {960, 110}, {0, 0}, LobbyLook::GOLD);
    // Only the team's side has a button; the opponent's side has a waiting hint in about the same
    // place.
    menu::TextButton(team, "Start", "ID_TEAM_ROUND_START", {420, 110}, {0, -180}, [view] { view->OnStartButtonClicked(); });
    view->teamPanel = engine::Ptr<GameObject>(team);

    GameObject* opponent = menu::Node(card, "OpponentPanel", {1040, 560});
    menu::Label(opponent, "Title", "ID_TEAM_ROUND_OPPONENT", 46, {960, 110}, {0, 0}, LobbyLook::GOLD);
    menu::Label(opponent, "Hint", "ID_TEAM_ROUND_WAIT", 36, {960, 110}, {0, -150});
    view->opponentPanel = engine::Ptr<GameObject>(opponent);
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table

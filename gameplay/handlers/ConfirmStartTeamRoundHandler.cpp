/*
 * Puts a team-round question from the server before the player, once the last turn's leftovers are
 * cleared from the table. The members of the asked team are gathered into one set, and that set
 * decides both which seats get StepInProgress and whether the prompt is told that the local player
 * belongs to the team.
 */
#include "gameplay/handlers/ConfirmStartTeamRoundHandler.h"

#include "gameplay/Prototype.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/ConfirmRoundData.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/UserView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"

#include <set>

namespace Tessary::Gameplay::Handlers {

void ConfirmStartTeamRoundHandler::Handle(const std::string& data) {
    // The last round's results, still to show, give way to the next round's question.
    gameplayContext.SettleResults();
    auto confirm = RequireRecord<::Server::Data::ConfirmRoundData>(data, "teamRoundConfirmation");
    if (!confirm) return;
    // The team map holds teams as text, so the numeric id becomes text before comparing: id 2
    // matches "2". Without a map the set stays empty, no seat is marked, and the prompt still
    // shows.
    const std::string team = std::to_string(confirm->id);
    std::set<int> members;
    if (UserTeams teams = gameplayContext.UserTeam())
        for (const auto& [userId, userTeam] : *teams)
            if (userTeam == team) members.insert(userId);

    Prototype::ExposedValues() = std::make_shared<TileList::element_type>();
    ClearGhosts(gameplayContext);
    EndEveryTurn(gameplayContext);
    for (const auto& seat : gameplayContext.UsersView())
        if (UI::UserView* view = seat.Get(); view && members.contains(view->UserId())) view->StepInProgress = true;

    if (auto* view = teamRoundConfirmationView.Get())
        view->Show(std::make_shared<UI::TeamRoundConfirmationViewData>(
            team, static_cast<int>(confirm->remainTime), members.contains(gameplayContext.UserId())));
    HideLoadingOverlay();
    if (auto* view = roundOverView.Get()) view->Hide();
}

}  // namespace Tessary::Gameplay::Handlers

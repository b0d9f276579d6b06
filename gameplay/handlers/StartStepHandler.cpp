/*
 * Opens a turn from a startStep message in a fixed order: old turn state is cleared, the closed
 * amount and exposed values are stored, the tile counts are compared, and then the seat of the
 * named player is activated. For the local player it goes on to check that an exposed tile fits
 * the table and to choose between the stock and the rebuy stack. Prototype holds the stored values
 * outside the handler, and they are set before the count check can return.
 */
#include "gameplay/handlers/StartStepHandler.h"

#include "gameplay/Prototype.h"
#include "gameplay/TableMirror.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Player.h"
#include "server/data/StepData.h"
#include "server/data/Tile.h"
#include "server/link/ServerBase.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/StockView.h"
#include "ui/table/UserView.h"
#include "ui/table/confirmation/TeamRoundConfirmationView.h"

#include <algorithm>

namespace Tessary::Gameplay::Handlers {
namespace {

using ::Server::Data::Tile;

// True when some tile has a or b on either half. An empty optional matches nothing, and neither
// does a null list or a null tile: with a = 3 and b empty, 3|6 fits and 1|2 does not.
bool FitsAny(const TileList& tiles, std::optional<int> a, std::optional<int> b) {
    return tiles && std::any_of(tiles->begin(), tiles->end(), [&](const std::shared_ptr<Tile>& t) {
               return t && ((a && (t->T == *a || t->B == *a)) || (b && (t->T == *b || t->B == *b)));
           });
}

void SendRebuy() {
    if (auto server = Registered<Server::ServerBase>()) server->Send(Server::RequestCode::rebuy, "");
}

}  // namespace

void StartStepHandler::Handle(const std::string& data) {
    auto step = RequireRecord<::Server::Data::StepData>(data, "startStep");
    if (!step) return;
    PlayerList users = gameplayContext.Users();
    if (!users || users->empty()) return;  // no round is running

    if (auto* view = teamRoundConfirmationView.Get()) view->Hide();
    gameplayContext.SetIsBlocked(false);
    if (auto* stock = stockView.Get()) stock->Show(step->closed + step->extra);
    EndEveryTurn(gameplayContext);

    Prototype::ClosedAmount() = step->closed;
    // A missing list becomes an empty one, so the code below can call exposed->empty() without a
    // null test.
    Prototype::ExposedValues() = step->exposed ? std::make_shared<TileList::element_type>(step->exposed->begin(),
                                                                                          step->exposed->end())
                                               : std::make_shared<TileList::element_type>();
    ClearGhosts(gameplayContext);

    int inHands = TableMirror::TilesInHands(users);
    // Zero tiles in hand is refused even when tileSum is 0 too.
    if (inHands != step->tileSum || inHands == 0) {
        engine::Log::Error(engine::Format("start step. wrong tiles count: {0} {1}", inHands, step->tileSum));
        return;
    }

    UserViewers viewers = gameplayContext.GetUserViewers();
    if (viewers && viewers->contains(step->playerId)) {
        engine::Ptr<UI::UserView> seat = viewers->at(step->playerId);
        gameplayContext.SetActiveViewer(seat);
        if (UI::UserView* view = seat.Get())
            view->OnUserStartStep(static_cast<float>(gameplayContext.ActionTime()), gameplayContext.ActionTimeLeft());
        gameplayContext.SetActiveUser(FindPlayer(users, step->playerId));
    }

    const int local = LocalPlayerId(gameplayContext);
    const TileList& exposed = Prototype::ExposedValues();
    const TileList horizontal = gameplayContext.TableHorizontalTiles();
    const TileList vertical = gameplayContext.TableVerticalTiles();
    const bool tableHasTiles = horizontal && !horizontal->empty();
    auto active = gameplayContext.ActiveUser();
    // With ends 3 and 5, an exposed 5|6 passes at once; 1|2 goes on to the vertical row, and the
    // turn stops only if it fits there neither.
    if (active && !exposed->empty() && IdOf(active.get()) == local && tableHasTiles &&
        !FitsAny(exposed, TableMirror::LeftPip(horizontal), TableMirror::RightPip(horizontal))) {
        bool verticalEmpty = !vertical || vertical->empty();
        if (verticalEmpty || !FitsAny(exposed, TableMirror::TopPip(vertical), TableMirror::BottomPip(vertical))) {
            engine::Log::Error("wrong tile");
            return;
        }
    }

    if (tableHasTiles && step->playerId == local) {
        // With extra 2 and nothing exposed, canGoOn is false and the stack is shown; with a tile
        // exposed the stock is activated instead. With extra 0 neither branch runs.
        bool canGoOn = (step->exposed && !step->exposed->empty()) || step->extra < 1;
        if (canGoOn && step->extra >= 1) {
            if (auto* stock = stockView.Get()) stock->SetActivity(true);
            if (auto* stack = dominosStackView.Get()) stack->Hide();
        } else if (!canGoOn) {
            if (auto* stack = dominosStackView.Get())
                stack->Show(std::make_shared<UI::DominosStackViewData>(step->extra, step->closed, SendRebuy));
        }
    }
    HideLoadingOverlay();
}

}  // namespace Tessary::Gameplay::Handlers

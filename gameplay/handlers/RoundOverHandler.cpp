/*
 * Turns a round-over message into a delayed show of the results. Handle first compares the tiles
 * the client holds with those in the message, then queues a task that plays the effect, opens the
 * view and resets the table, in that order. The task shares the parsed record, so the
 * playAnimation value settled here is the one it sees.
 */
#include "gameplay/handlers/RoundOverHandler.h"

#include "foundation/effects/EffectsSystem.h"
#include "gameplay/TableMirror.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Player.h"
#include "server/data/RoundOverData.h"
#include "server/data/StartGameData.h"
#include "ui/table/RoundOverView.h"

namespace Tessary::Gameplay::Handlers {

void RoundOverHandler::Handle(const std::string& data) {
    auto roundOver = RequireRecord<Server::RoundOverData>(data, "roundOver");
    if (!roundOver) return;
    gameplayContext.Reset();
    double delay = SHOW_DELAY;
    if (!gameplayContext.TableView()) {
        roundOver->playAnimation = false;
        delay = NO_TABLE_DELAY;
    } else {
        const int local = TableMirror::TilesInHands(gameplayContext.Users());
        int server = 0;
        // A message without gameData or players leaves the count at 0, so the check then passes
        // only when the local hands are empty too.
        if (roundOver->gameData && roundOver->gameData->players)
            server = TableMirror::TilesInHands(*roundOver->gameData->players);
        if (local != server) {
            engine::Log::Error(engine::Format("round over. wrong tiles count: {0} {1}", local, server));
            return;
        }
    }
    disposable.Schedule(delay, [this, roundOver] {
        if (auto effects = Registered<Common::Effects::EffectsSystem>(); effects && roundOver->playAnimation)
            effects->Play("round_over");
        if (UI::RoundOverView* view = roundOverView.Get()) view->Show(roundOver);
        gameplayContext.ResetTable();
    });
    gameplayContext.HideNavigationUI();
    HideLoadingOverlay();
}

void RoundOverHandler::Dispose() {
    disposable.CancelLatest();
    if (UI::RoundOverView* view = roundOverView.Get()) view->Dispose();
}

}  // namespace Tessary::Gameplay::Handlers

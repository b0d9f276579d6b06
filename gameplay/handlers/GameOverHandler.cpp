/*
 * Takes in the final results at once but shows them later. The context is reset and the navigation
 * hidden when the message arrives; the win check, the switch from the round-over view to the
 * game-over view and the table reset wait for the scheduled callback.
 */
#include "gameplay/handlers/GameOverHandler.h"

#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Player.h"
#include "server/data/RoundOverData.h"
#include "ui/table/GameOverView.h"
#include "ui/table/RoundOverView.h"

namespace Tessary::Gameplay::Handlers {

void GameOverHandler::Handle(const std::string& data) {
    gameplayContext.DisposeHandler(Server::RequestCode::roundOver);
    auto gameOver = RequireRecord<Server::RoundOverData>(data, "gameOver");
    if (!gameOver) return;
    // The callback walks the winners without a null test, so a missing list becomes an empty one
    // and nobody counts as the winner.
    if (!gameOver->winners) gameOver->winners = Common::Serialization::MakeArray<std::shared_ptr<::Server::Data::Player>>();
    gameplayContext.Reset();
    double delay = SHOW_DURATION;
    if (!gameplayContext.TableView()) {
        gameOver->playAnimation = false;
        delay = NO_TABLE_DELAY;
    }
    // The callback shares ownership of the results but holds a bare this, so it must not run once
    // the handler is gone.
    disposable.Schedule(delay, [this, gameOver] {
        const int local = LocalPlayerId(gameplayContext);
        bool youWon = false;
        for (const auto& winner : *gameOver->winners)
            if (IdOf(winner.get()) == local) youWon = true;
        if (UI::RoundOverView* view = roundOverView.Get()) view->Hide();
        if (UI::GameOverView* view = gameOverView.Get())
            view->Show(std::make_shared<UI::GameOverView::GameOverViewData>(gameOver, youWon,
                                                                            gameplayContext.IsSpectator()));
        gameplayContext.ResetTable();
    });
    gameplayContext.HideNavigationUI();
    HideLoadingOverlay();
}

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"
#include "gameplay/handlers/IResultsHandler.h"
#include "gameplay/handlers/PendingShows.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gameOver: the game's results, shown SHOW_DURATION seconds (real time)
// after the message (a round-over show still pending is cancelled), then the round's table goes.
// It owns the pending shows. Made once per scene by the table controller; main thread only.
class GameOverHandler : public IServerEventHandler, public IResultsHandler {
public:
    // Seconds from the message to the show while the round's table stands.
    static constexpr double SHOW_DURATION = 5.0;
    // Seconds to the show when no table stands.
    static constexpr double NO_TABLE_DELAY = 0.1;

    GameOverHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::GameOverView> gameOverView,
                    engine::Ptr<UI::RoundOverView> roundOverView)
        : gameplayContext(gameplayContext), gameOverView(gameOverView), roundOverView(roundOverView) {}

    void Handle(const std::string& data) override;
    // Cancels the latest pending show.
    void Dispose() override { disposable.CancelLatest(); }
    bool CancelPendingShows() override { return disposable.CancelAll(); }

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Ptr<UI::RoundOverView> roundOverView;
    PendingShows disposable;
};

}  // namespace Tessary::Gameplay::Handlers

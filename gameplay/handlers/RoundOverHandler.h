#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"
#include "gameplay/handlers/IResultsHandler.h"
#include "gameplay/handlers/PendingShows.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of roundOver: the round's results, shown SHOW_DELAY seconds (real time)
// after the message so that the last tile can be seen, then the round's table goes. It owns the
// pending shows. Made once per scene by the table controller; main thread only.
class RoundOverHandler : public IServerEventHandler, public IResultsHandler {
public:
    // Seconds from the message to the show while the round's table stands.
    static constexpr double SHOW_DELAY = 2.0;
    // Seconds to the show when no table stands (a scene rebuilt into a finished round).
    static constexpr double NO_TABLE_DELAY = 0.1;

    RoundOverHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::RoundOverView> roundOverView)
        : gameplayContext(gameplayContext), roundOverView(roundOverView) {}

    // Checks the hands against the server's and schedules the results; a disagreement is one
    // error line and nothing is shown.
    void Handle(const std::string& data) override;
    // Cancels the latest pending show and stops the round-over view's statistics routine.
    void Dispose() override;
    bool CancelPendingShows() override { return disposable.CancelAll(); }

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::RoundOverView> roundOverView;
    PendingShows disposable;
};

}  // namespace Tessary::Gameplay::Handlers

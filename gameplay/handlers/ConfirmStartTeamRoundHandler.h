#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of teamRoundConfirmation: the prompt to confirm a team round.
// Made once per scene by the table controller; main thread only.
class ConfirmStartTeamRoundHandler : public IServerEventHandler {
public:
    ConfirmStartTeamRoundHandler(IGameplayContext& gameplayContext,
                                 engine::Ptr<UI::TeamRoundConfirmationView> teamRoundConfirmationView,
                                 engine::Ptr<UI::RoundOverView> roundOverView)
        : gameplayContext(gameplayContext),
          teamRoundConfirmationView(teamRoundConfirmationView),
          roundOverView(roundOverView) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::TeamRoundConfirmationView> teamRoundConfirmationView;
    engine::Ptr<UI::RoundOverView> roundOverView;
};

}  // namespace Tessary::Gameplay::Handlers

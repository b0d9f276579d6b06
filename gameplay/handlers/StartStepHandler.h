/*
 * Declares a handler that keeps no turn state of its own. Handle resolves the view pointers it
 * uses afresh for each message and skips a view that is gone, while the state of the turn lives in
 * the shared context and in Prototype.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of startStep: opens a player's turn.
// Made once per scene by the table controller; main thread only.
class StartStepHandler : public IServerEventHandler {
public:
    StartStepHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::DominosStackView> dominosStackView,
                     engine::Ptr<UI::TeamRoundConfirmationView> teamRoundConfirmationView,
                     engine::Ptr<UI::StockView> stockView, engine::Ptr<engine::GameObject> passButton)
        : gameplayContext(gameplayContext),
          dominosStackView(dominosStackView),
          teamRoundConfirmationView(teamRoundConfirmationView),
          stockView(stockView),
          passButton(passButton) {}

    // Touches no view when the record is missing or the context has no players.
    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    // A plain reference, so the context must outlive this handler.
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::DominosStackView> dominosStackView;
    engine::Ptr<UI::TeamRoundConfirmationView> teamRoundConfirmationView;
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<engine::GameObject> passButton;
};

}  // namespace Tessary::Gameplay::Handlers

/*
 * Declares the handler that passes setup changes on to the waiting room, keeping no copy of the
 * setup itself: each message goes straight to the gameplay context and the views.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gamePrestartUpdate: refreshes the waiting room.
// Made once per scene by the table controller; main thread only.
class GamePrestartUpdateHandler : public IServerEventHandler {
public:
    GamePrestartUpdateHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                              engine::Ptr<UI::RoundConfirmationView> roundConfirmationView,
                              engine::Ptr<engine::GameObject> prebattleButton)
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          roundConfirmationView(roundConfirmationView),
          prebattleButton(prebattleButton) {}

    void Handle(const std::string& data) override;
    // Nothing to undo: Handle registers no listener and schedules nothing.
    void Dispose() override {}

private:
    // Held by reference, so the context must outlive this handler.
    IGameplayContext& gameplayContext;
    // Handle tests this view and the confirmation view for null on each message, so one that is
    // missing is skipped.
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
    engine::Ptr<engine::GameObject> prebattleButton;
};

}  // namespace Tessary::Gameplay::Handlers

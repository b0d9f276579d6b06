#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of leftRoom: the server has taken the local player out of the room, so the
// table goes back to the main menu without leaving again. Made once per scene by the table
// controller; main thread only.
class UserLeaveHandler : public IServerEventHandler {
public:
    UserLeaveHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::GameOverView> gameOverView)
        : gameplayContext(gameplayContext), gameOverView(gameOverView) {}

    // The data is not read.
    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    // Kept; the game-over panel's own notice of a leaver is not used.
    engine::Ptr<UI::GameOverView> gameOverView;
};

}  // namespace Tessary::Gameplay::Handlers

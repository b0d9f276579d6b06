#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of leftRoom: a player left the table.
// Made once per scene by the table controller; main thread only.
class UserLeaveHandler : public IServerEventHandler {
public:
    UserLeaveHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::GameOverView> gameOverView)
        : gameplayContext(gameplayContext), gameOverView(gameOverView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::GameOverView> gameOverView;
};

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of additionTimer: the active player's extra time starts. Extra time for
// another player than the active one means the table is out of step: it asks for
// Application::GameSceneRecovery::Request(), the one recovery every mismatch goes through.
// Made once per scene by the table controller; main thread only.
class AdditionalTimerHandler : public IServerEventHandler {
public:
    AdditionalTimerHandler(IGameplayContext& gameplayContext) : gameplayContext(gameplayContext) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

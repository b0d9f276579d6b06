#pragma once

#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of passed: the active player passes.
// Made once per scene by the table controller; main thread only.
class PassStepHandler : public IServerEventHandler {
public:
    PassStepHandler(IGameplayContext& gameplayContext) : gameplayContext(gameplayContext) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

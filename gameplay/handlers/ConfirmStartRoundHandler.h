#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of confirmGameStart and confirmRoundStart: the prompt to confirm the start.
// Made once per scene by the table controller; main thread only.
class ConfirmStartRoundHandler : public IServerEventHandler {
public:
    ConfirmStartRoundHandler(IGameplayContext& gameplayContext,
                             engine::Ptr<UI::RoundConfirmationView> roundConfirmationView)
        : gameplayContext(gameplayContext), roundConfirmationView(roundConfirmationView) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
};

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of confirmRoundCancel: a start that was not confirmed; back to the waiting room.
// Made once per scene by the table controller; main thread only.
class ConfirmStartRoundCancelHandler : public IServerEventHandler {
public:
    ConfirmStartRoundCancelHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                                   engine::Ptr<UI::RoundConfirmationView> roundConfirmationView)
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          roundConfirmationView(roundConfirmationView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
};

}  // namespace Tessary::Gameplay::Handlers

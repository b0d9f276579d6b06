#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of regenRoom: the room made again for a rematch.
// Made once per scene by the table controller; main thread only.
class RegenRoomHandler : public IServerEventHandler {
public:
    RegenRoomHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView)
        : gameplayContext(gameplayContext), prebattleView(prebattleView) {}

    // Nothing to do: the waiting room asks for a new password itself, and the new one comes with
    // the next gamePrestartUpdate.
    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
};

}  // namespace Tessary::Gameplay::Handlers

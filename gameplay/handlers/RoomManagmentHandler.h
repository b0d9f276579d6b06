#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of roomManagement: the room manager changed the room.
// Made once per scene by the table controller; main thread only.
class RoomManagmentHandler : public IServerEventHandler {
public:
    RoomManagmentHandler(engine::Ptr<UI::PrebattleView> prebattleView, IGameplayContext& gameplayContext)
        : prebattleView(prebattleView), gameplayContext(gameplayContext) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    engine::Ptr<UI::PrebattleView> prebattleView;
    IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

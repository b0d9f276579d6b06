#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// A declined request: nothing to show yet. Kept beside the transaction handler; the table
// controller does not register it. Main thread only.
class DeclinedHandler : public IServerEventHandler {
public:
    DeclinedHandler(engine::Ptr<UI::PrebattleView> prebattleView, IGameplayContext& gameplayContext)
        : prebattleView(prebattleView), gameplayContext(gameplayContext) {}

    void Handle(const std::string&) override {}
    void Dispose() override {}

private:
    [[maybe_unused]] engine::Ptr<UI::PrebattleView> prebattleView;
    [[maybe_unused]] IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of roundOver: the round's results.
// Made once per scene by the table controller; main thread only.
class RoundOverHandler : public IServerEventHandler {
public:
    RoundOverHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::RoundOverView> roundOverView)
        : gameplayContext(gameplayContext), roundOverView(roundOverView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::RoundOverView> roundOverView;
};

}  // namespace Tessary::Gameplay::Handlers

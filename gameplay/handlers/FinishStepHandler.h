#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of finishStep: a placed tile (or a pass without one).
// Made once per scene by the table controller; main thread only.
class FinishStepHandler : public IServerEventHandler {
public:
    FinishStepHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::StockView> stockView,
                      engine::Ptr<UI::DominosStackView> dominosStackView)
        : gameplayContext(gameplayContext), stockView(stockView), dominosStackView(dominosStackView) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<UI::DominosStackView> dominosStackView;
};

}  // namespace Tessary::Gameplay::Handlers

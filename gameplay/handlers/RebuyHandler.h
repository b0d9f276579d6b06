#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of rebuy: tiles drawn from the boneyard.
// Made once per scene by the table controller; main thread only.
class RebuyHandler : public IServerEventHandler {
public:
    RebuyHandler(engine::Ptr<UI::StockView> stockView, engine::Ptr<UI::DominosStackView> dominosStackView,
                 IGameplayContext& gameplayContext)
        : stockView(stockView), dominosStackView(dominosStackView), gameplayContext(gameplayContext) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<UI::DominosStackView> dominosStackView;
    IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

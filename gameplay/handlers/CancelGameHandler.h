#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of confirmCancelGame and cancelGame: a vote to cancel the game, and its end.
// Made once per scene by the table controller (for cancelGame with nothing, so that it only
// loads the main menu); main thread only.
class CancelGameHandler : public IServerEventHandler {
public:
    CancelGameHandler() = default;
    CancelGameHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::WarningPopupView> warningPopupView,
                      engine::Ptr<UI::CancelPopupView> cancelPopupView,
                      engine::Ptr<UI::NavigateButtonsView> navigateButtonsView, engine::Ptr<UI::StockView> stockView,
                      engine::Ptr<engine::GameObject> statsView)
        : gameplayContext(&gameplayContext),
          warningPopupView(warningPopupView),
          cancelPopupView(cancelPopupView),
          navigateButtonsView(navigateButtonsView),
          stockView(stockView),
          statsView(statsView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext* gameplayContext = nullptr;
    engine::Ptr<UI::WarningPopupView> warningPopupView;
    engine::Ptr<UI::CancelPopupView> cancelPopupView;
    engine::Ptr<UI::NavigateButtonsView> navigateButtonsView;
    engine::Ptr<UI::StockView> stockView;
    engine::Ptr<engine::GameObject> statsView;
};

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gameOver: the game's results.
// Made once per scene by the table controller; main thread only.
class GameOverHandler : public IServerEventHandler {
public:
    GameOverHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::GameOverView> gameOverView,
                    engine::Ptr<UI::RoundOverView> roundOverView)
        : gameplayContext(gameplayContext), gameOverView(gameOverView), roundOverView(roundOverView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Ptr<UI::RoundOverView> roundOverView;
};

}  // namespace Tessary::Gameplay::Handlers

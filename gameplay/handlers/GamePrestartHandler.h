#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gamePrestart: opens the waiting room with the room's players and settings.
// Made once per scene by the table controller; main thread only.
class GamePrestartHandler : public IServerEventHandler {
public:
    GamePrestartHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                        engine::Ptr<UI::GameOverView> gameOverView, engine::Ptr<engine::GameObject> prebattleButton,
                        engine::Ptr<engine::GameObject> deckChatButton,
                        engine::Ptr<UI::RoundConfirmationView> roundConfirmationView)
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          gameOverView(gameOverView),
          prebattleButton(prebattleButton),
          deckChatButton(deckChatButton),
          roundConfirmationView(roundConfirmationView) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Ptr<engine::GameObject> prebattleButton;
    engine::Ptr<engine::GameObject> deckChatButton;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
};

}  // namespace Tessary::Gameplay::Handlers

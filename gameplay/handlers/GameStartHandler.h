#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>
#include <utility>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gameStart: seats the players and opens a round on a new table view.
// Made once per scene by the table controller; main thread only.
class GameStartHandler : public IServerEventHandler {
public:
    GameStartHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                     engine::Ptr<UI::RoundOverView> roundOverView, engine::Ptr<UI::GameOverView> gameOverView,
                     engine::Prefab tableTemplete, engine::Ptr<engine::GameObject> tableRoot,
                     engine::Ptr<engine::GameObject> statsView, engine::Ptr<engine::GameObject> deckChatButton,
                     engine::Ptr<engine::GameObject> prebattleButton)
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          roundOverView(roundOverView),
          gameOverView(gameOverView),
          tableTemplete(std::move(tableTemplete)),
          tableRoot(tableRoot),
          statsView(statsView),
          deckChatButton(deckChatButton),
          prebattleButton(prebattleButton) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

    // Raised when a new round starts and the last round's results go: the results' tile holders
    // empty. Listeners remove themselves when destroyed.
    static engine::Signal<>& RoundOverHide();

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::RoundOverView> roundOverView;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Prefab tableTemplete;
    engine::Ptr<engine::GameObject> tableRoot;
    engine::Ptr<engine::GameObject> statsView;
    engine::Ptr<engine::GameObject> deckChatButton;
    engine::Ptr<engine::GameObject> prebattleButton;
};

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <memory>
#include <string>
#include <utility>

namespace Server::Data {
class GameProgressData;
class StepData;
}  // namespace Server::Data

namespace Tessary::Gameplay::Handlers {

// The table's handler of gameProgress and reconnect: rebuilds a running table from the server's
// whole state of the game (seats, teams, every laid tile without animation, the last gift of each
// player, the current turn with the time left). A table that stands is never rebuilt in place:
// every recovery reloads the scene, which has none. Made once per scene and action by the table
// controller; main thread only.
class GameProgressHandler : public IServerEventHandler {
public:
    GameProgressHandler(IGameplayContext& gameplayContext, engine::Prefab giftTween,
                        engine::Ptr<UI::RoundOverView> roundOverView, engine::Prefab tableTemplete,
                        engine::Ptr<engine::GameObject> tableRoot, engine::Ptr<engine::GameObject> statsView,
                        engine::Ptr<engine::GameObject> prebattleButton)
        : gameplayContext(gameplayContext),
          giftTween(std::move(giftTween)),
          roundOverView(roundOverView),
          tableTemplete(std::move(tableTemplete)),
          tableRoot(tableRoot),
          statsView(statsView),
          prebattleButton(prebattleButton) {}

    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    // Lays the round's steps; false when one does not fit its end (one error line: the rebuild
    // stops there).
    bool Replay(const ::Server::Data::GameProgressData& progress);
    void RestoreGifts(const ::Server::Data::GameProgressData& progress);
    void StartCurrentTurn(const ::Server::Data::GameProgressData& progress);

    IGameplayContext& gameplayContext;
    engine::Prefab giftTween;
    engine::Ptr<UI::RoundOverView> roundOverView;
    engine::Prefab tableTemplete;
    engine::Ptr<engine::GameObject> tableRoot;
    engine::Ptr<engine::GameObject> statsView;
    engine::Ptr<engine::GameObject> prebattleButton;
};

}  // namespace Tessary::Gameplay::Handlers

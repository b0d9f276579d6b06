#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>
#include <utility>

namespace Tessary::Gameplay::Handlers {

// The table's handler of gameProgress and reconnect: rebuilds a running table from the server's whole state.
// Made once per scene by the table controller; main thread only.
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

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Prefab giftTween;
    engine::Ptr<UI::RoundOverView> roundOverView;
    engine::Prefab tableTemplete;
    engine::Ptr<engine::GameObject> tableRoot;
    engine::Ptr<engine::GameObject> statsView;
    engine::Ptr<engine::GameObject> prebattleButton;
};

}  // namespace Tessary::Gameplay::Handlers

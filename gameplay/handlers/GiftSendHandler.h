#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"

#include <string>
#include <utility>

namespace Tessary::Gameplay::Handlers {

// The table's handler of sendGift: a gift flies from one seat to another.
// Made once per scene by the table controller; main thread only.
class GiftSendHandler : public IServerEventHandler {
public:
    GiftSendHandler(IGameplayContext& gameplayContext, engine::Prefab giftTween,
                    engine::Ptr<engine::GameObject> gameplayMainRect)
        : gameplayContext(gameplayContext), giftTween(std::move(giftTween)), gameplayMainRect(gameplayMainRect) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Prefab giftTween;
    engine::Ptr<engine::GameObject> gameplayMainRect;
};

}  // namespace Tessary::Gameplay::Handlers

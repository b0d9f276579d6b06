#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"

#include <string>
#include <utility>

namespace Tessary::Gameplay::Handlers {

// The table's handler of sendGift: the gift's icon flies from the sender's seat to the
// receiver's, where it stays for the rest of the scene; a gift between players who are not both
// seated (a spectator, receiver 0) skips the flight with a warning. The loading overlay is hidden
// in every case. The icons belong to the seats they are put on. Made once per scene by the table
// controller; main thread only.
class GiftSendHandler : public IServerEventHandler {
public:
    GiftSendHandler(IGameplayContext& gameplayContext, engine::Prefab giftTween, engine::Ptr<engine::GameObject> mainRect)
        : gameplayContext(gameplayContext), giftTween(std::move(giftTween)), mainRect(mainRect) {}

    // Throws what the codec throws for a text that is no GiftSendData.
    void Handle(const std::string& data) override;
    void Dispose() override {}
    // Nothing is left to do once a flight ends but what its own completion does.
    void OnTweenComplete() {}

private:
    void Fly(const std::string& data);

    IGameplayContext& gameplayContext;
    engine::Prefab giftTween;
    engine::Ptr<engine::GameObject> mainRect;
};

}  // namespace Tessary::Gameplay::Handlers

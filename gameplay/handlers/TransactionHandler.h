#pragma once

#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// A transaction the server reports: a gift's is sent on as sendGift, an error only noted. Kept
// for the server's transaction messages; the table controller does not register it. Main thread.
class TransactionHandler : public IServerEventHandler {
public:
    explicit TransactionHandler(IGameplayContext& gameplayContext) : gameplayContext(gameplayContext) {}

    // Throws what the codec throws for a text that is no TransactionData; a kind other than a
    // gift is a warning and sends nothing.
    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    [[maybe_unused]] IGameplayContext& gameplayContext;
};

}  // namespace Tessary::Gameplay::Handlers

#include "gameplay/handlers/ConfirmStartRoundHandler.h"

#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/ConfirmGameData.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/User.h"
#include "ui/table/confirmation/RoundConfirmationView.h"

namespace Tessary::Gameplay::Handlers {

void ConfirmStartRoundHandler::Handle(const std::string& data) {
    auto confirm = RequireRecord<::Server::Data::ConfirmGameData>(data, "round confirmation");
    if (!confirm) return;
    gameplayContext.SetUserId(LocalPlayerId(gameplayContext));
    const int local = gameplayContext.UserId();
    std::shared_ptr<::Server::Data::Player> self;
    if (confirm->gameData && confirm->gameData->players)
        for (const auto& player : *confirm->gameData->players)
            if (IdOf(player.get()) == local) {
                self = player;
                break;
            }
    // The server lists everybody it asks; a request that leaves the local player out means the
    // table is out of step, and the reload brings the room back as the server has it.
    if (!self) {
        engine::Log::Error(engine::Format("Round confirmation that does not list the local player {0}", local));
        return;
    }
    gameplayContext.SetIsSpectator(self->isSpectator);
    if (local == confirm->gameData->roomManager || self->isSpectator) return;
    if (auto* view = roundConfirmationView.Get()) view->Show(confirm);
    HideLoadingOverlay();
}

}  // namespace Tessary::Gameplay::Handlers

/*
 * Carries a changed setup into the waiting room. Unlike the prestart handler, it neither calls
 * Show nor touches the confirmation slot. A message that cannot be read returns before the
 * manager, the overlay or the views are touched.
 */
#include "gameplay/handlers/GamePrestartUpdateHandler.h"

#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/StartGameData.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"

namespace Tessary::Gameplay::Handlers {

void GamePrestartUpdateHandler::Handle(const std::string& data) {
    auto startGameData = RequireRecord<::Server::Data::StartGameData>(data, "gamePrestartUpdate");
    if (!startGameData) return;
    gameplayContext.SetRoomManagerId(startGameData->roomManager);
    if (auto* waitingRoom = prebattleView.Get()) waitingRoom->UpdateSetup(startGameData);
    HideLoadingOverlay();
    SetActive(prebattleButton, true);
    if (auto* view = roundConfirmationView.Get()) view->Hide();
}

}  // namespace Tessary::Gameplay::Handlers

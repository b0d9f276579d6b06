/*
 * Applies a roomManagement message: records the room manager, quits when the local player is among
 * the kicked, and updates the waiting room.
 */
#include "gameplay/handlers/RoomManagmentHandler.h"

#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Player.h"
#include "server/data/RoomManagmentData.h"
#include "ui/table/room/PrebattleView.h"

namespace Tessary::Gameplay::Handlers {

void RoomManagmentHandler::Handle(const std::string& data) {
    auto management = RequireRecord<::Server::Data::RoomManagmentData>(data, "roomManagement");
    if (!management) return;
    gameplayContext.SetRoomManagerId(management->roomManager);
    // A kicked entry without a user has no id and so matches nobody.
    if (management->kickedUsers)
        for (const auto& kicked : *management->kickedUsers)
            if (IdOf(kicked.get()) == gameplayContext.UserId()) {
                // The load is queued: this message still finishes in the old scene.
                gameplayContext.Quit();
                // One match is enough, and stopping here keeps a repeated entry from calling Quit
                // twice.
                break;
            }
    HideLoadingOverlay();
    if (auto* waitingRoom = prebattleView.Get()) waitingRoom->UpdateManager(management->roomManager);
}

}  // namespace Tessary::Gameplay::Handlers

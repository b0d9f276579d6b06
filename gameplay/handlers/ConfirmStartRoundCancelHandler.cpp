/*
 * Takes the table back from the round confirmation to the waiting room, then waits for the room to
 * be confirmed again. Handle registers a listener in confirmedSlot, and that listener sends
 * gamePrestart through OnRoomConfirmed.
 */
#include "gameplay/handlers/ConfirmStartRoundCancelHandler.h"

#include "foundation/serialization/JsonSerializer.h"
#include "gameplay/Prototype.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/StartGameData.h"
#include "server/link/ServerBase.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/RoomRecords.h"

namespace Tessary::Gameplay::Handlers {

void ConfirmStartRoundCancelHandler::Handle(const std::string&) {
    if (auto* view = roundConfirmationView.Get()) view->Hide();
    Prototype::GameState() = GameState::PreGame;
    HideLoadingOverlay();
    UI::PrebattleView* waitingRoom = prebattleView.Get();
    // The listener is set before the room is shown, so a confirmation made as soon as it appears
    // is not missed.
    confirmedSlot->Listen(waitingRoom, [this](std::shared_ptr<::Server::Data::StartGameData> confirmed) {
        OnRoomConfirmed(std::move(confirmed));
    });
    if (waitingRoom) waitingRoom->Show(nullptr);
}

void ConfirmStartRoundCancelHandler::OnRoomConfirmed(std::shared_ptr<::Server::Data::StartGameData> startGameData) {
    // Dropping the listener first makes each Handle good for one confirmation.
    confirmedSlot->Clear();
    ShowLoadingOverlay();
    // This changes the shared record in place and must precede Serialize, which builds the request
    // from that record.
    if (startGameData) UI::ClearSecrets(*startGameData);
    if (auto server = Registered<Server::ServerBase>())
        server->Send(Server::RequestCode::gamePrestart, Common::Serialization::JsonSerializer::Serialize(startGameData));
}

}  // namespace Tessary::Gameplay::Handlers

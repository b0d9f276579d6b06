/*
 * Brings the client from the last game or an unanswered prompt back to the waiting room. Handle
 * clears the old views, records the room's manager and state, and hooks OnRoomConfirmed to the
 * shared slot; the manager's confirmation later runs that method, which asks the server to start.
 */
#include "gameplay/handlers/GamePrestartHandler.h"

#include "gameplay/Prototype.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/account/EconomicsHelper.h"
#include "server/data/RoomData.h"
#include "server/data/StartGameData.h"
#include "server/link/ServerBase.h"
#include "ui/table/GameOverView.h"
#include "ui/table/confirmation/RoundConfirmationView.h"
#include "ui/table/room/PrebattleView.h"

namespace Tessary::Gameplay::Handlers {

void GamePrestartHandler::Handle(const std::string& data) {
    // The game's results, still to show, give way to the waiting room.
    gameplayContext.SettleResults();
    if (auto* view = roundConfirmationView.Get()) view->Hide();
    Common::Economics::EconomicsHelper::UpdateCurrency();
    if (auto* view = gameOverView.Get()) view->Hide();
    // A standing table stops the opening of the waiting room, but the old results and prompts have
    // already been put away and the currency updated.
    if (gameplayContext.TableView()) {
        engine::Log::Error("wrong start");
        return;
    }
    HideDefaultBanner(true, true);
    auto startGameData = RequireRecord<::Server::Data::StartGameData>(data, "gamePrestart");
    if (!startGameData) return;
    if (!startGameData->players) startGameData->players = Common::Serialization::MakeArray<std::shared_ptr<::Server::Data::Player>>();

    Prototype::GameState() = GameState::PreGame;
    gameplayContext.SetUserId(LocalPlayerId(gameplayContext));
    gameplayContext.SetRoomManagerId(startGameData->roomManager);
    SetActive(prebattleButton, true);

    UI::PrebattleView* waitingRoom = prebattleView.Get();
    // Listening starts before the waiting room shows, so a confirmation cannot come from the new
    // showing while nobody listens. The callback holds a bare this, which is why Dispose clears
    // the slot.
    confirmedSlot->Listen(waitingRoom, [this](std::shared_ptr<::Server::Data::StartGameData> confirmed) {
        OnRoomConfirmed(std::move(confirmed));
    });
    if (waitingRoom) waitingRoom->Show(startGameData);

    if (startGameData->room) Prototype::GameType() = startGameData->room->gameType.value_or("");
    HideLoadingOverlay();
}

void GamePrestartHandler::OnRoomConfirmed(std::shared_ptr<::Server::Data::StartGameData>) {
    confirmedSlot->Clear();
    ShowLoadingOverlay();
    if (auto server = Registered<Server::ServerBase>()) server->Send(Server::RequestCode::confirmGameStart, "");
}

}  // namespace Tessary::Gameplay::Handlers

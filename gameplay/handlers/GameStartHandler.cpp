/*
 * Opens a round from a gameStart message. What the last round left on show is settled before the
 * message is read, so that step runs even when the record turns out unreadable. After that the
 * context gets the round's numbers, the table view is made under the table root, and players and
 * teams are seated through that same context.
 */
#include "gameplay/handlers/GameStartHandler.h"

#include "engine/core/ProcessState.h"
#include "gameplay/Prototype.h"
#include "gameplay/Seating.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/RoomData.h"
#include "server/data/StartGameData.h"
#include "ui/table/GameOverView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableView.h"
#include "ui/table/room/PrebattleView.h"

namespace Tessary::Gameplay::Handlers {

engine::Signal<>& GameStartHandler::RoundOverHide() {
    static engine::Signal<> signal;
    // A function static is initialised once, so the reset hook is registered on the first call
    // only, however often the signal is fetched.
    static const bool reset = [] {
        engine::ProcessState::AddResetHook("GameStartHandler.RoundOverHide", [] { signal.RemoveAll(); });
        return true;
    }();
    (void)reset;
    return signal;
}

void GameStartHandler::Handle(const std::string& data) {
    // The last round's results, still to show, give way to this round.
    gameplayContext.SettleResults();
    SetActive(prebattleButton, false);
    RoundOverHide().Raise();
    Prototype::GameState() = GameState::Game;

    auto startGameData = RequireRecord<::Server::Data::StartGameData>(data, "gameStart");
    if (!startGameData) return;
    SetActive(statsView, true);
    gameplayContext.SetRound(gameplayContext.Round() + 1);
    if (auto* view = roundOverView.Get()) view->Hide();
    if (auto* view = gameOverView.Get()) view->Hide();
    if (auto* view = prebattleView.Get()) view->Hide();

    gameplayContext.SetUsers(std::make_shared<PlayerList::element_type>());
    // Without a room the bet and the action time are 0, and the game type keeps its earlier value.
    const auto& room = startGameData->room;
    if (!room) engine::Log::Error("gameStart: the message holds no room");
    int actionTime = room ? room->actionTime : 0;
    gameplayContext.SetBet(room ? room->bet : 0);
    gameplayContext.SetActionTime(actionTime);
    gameplayContext.SetActionTimeLeft(static_cast<float>(actionTime));

    // A view still standing stops the start here, before a second table is instantiated beside it.
    if (gameplayContext.TableView()) {
        engine::Log::Error("wrong start");
        return;
    }
    engine::GameObject* table = engine::GameObject::Instantiate(tableTemplete, tableRoot.Get());
    gameplayContext.SetTableView(engine::Ptr<UI::TableView>(table ? table->GetComponent<UI::TableView>() : nullptr));

    gameplayContext.SetUserId(LocalPlayerId(gameplayContext));
    Seating::SeatPlayers(gameplayContext, *startGameData, false);
    Seating::RecordTeams(gameplayContext, *startGameData);

    if (room) Prototype::GameType() = room->gameType.value_or("");
    HideLoadingOverlay();
    HideDefaultBanner(false, false);
}

}  // namespace Tessary::Gameplay::Handlers

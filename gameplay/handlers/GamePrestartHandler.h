#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"
#include "gameplay/handlers/RoomConfirmedSlot.h"

#include <memory>
#include <string>

namespace Server::Data {
class StartGameData;
}

namespace Tessary::Gameplay::Handlers {

// The table's handler of gamePrestart: opens the waiting room with the room's players and
// settings, and listens for the manager's confirmation (then confirmGameStart goes out). Keeps
// the views it is given and shares the waiting room's confirmation slot with the cancel handler.
// Made once per scene by the table controller; main thread only.
class GamePrestartHandler : public IServerEventHandler {
public:
    GamePrestartHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                        engine::Ptr<UI::GameOverView> gameOverView, engine::Ptr<engine::GameObject> prebattleButton,
                        engine::Ptr<engine::GameObject> deckChatButton,
                        engine::Ptr<UI::RoundConfirmationView> roundConfirmationView,
                        std::shared_ptr<RoomConfirmedSlot> confirmedSlot = std::make_shared<RoomConfirmedSlot>())
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          gameOverView(gameOverView),
          prebattleButton(prebattleButton),
          deckChatButton(deckChatButton),
          roundConfirmationView(roundConfirmationView),
          confirmedSlot(std::move(confirmedSlot)) {}

    void Handle(const std::string& data) override;
    // Stops listening to the waiting room.
    void Dispose() override { confirmedSlot->Clear(); }

    // The manager confirmed the seating: the overlay shows and confirmGameStart goes out with
    // empty data (the waiting room has sent each change already). Listens once.
    void OnRoomConfirmed(std::shared_ptr<::Server::Data::StartGameData> startGameData);

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::GameOverView> gameOverView;
    engine::Ptr<engine::GameObject> prebattleButton;
    engine::Ptr<engine::GameObject> deckChatButton;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
    std::shared_ptr<RoomConfirmedSlot> confirmedSlot;
};

}  // namespace Tessary::Gameplay::Handlers

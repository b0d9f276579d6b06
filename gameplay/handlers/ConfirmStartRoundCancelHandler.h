#pragma once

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

// The table's handler of confirmRoundCancel: a start that was not confirmed; back to the waiting
// room, whose next confirmation sends the whole seating again as gamePrestart. Shares the waiting
// room's confirmation slot with the waiting-room handler. Made once per scene by the table
// controller; main thread only.
class ConfirmStartRoundCancelHandler : public IServerEventHandler {
public:
    ConfirmStartRoundCancelHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PrebattleView> prebattleView,
                                   engine::Ptr<UI::RoundConfirmationView> roundConfirmationView,
                                   std::shared_ptr<RoomConfirmedSlot> confirmedSlot = std::make_shared<RoomConfirmedSlot>())
        : gameplayContext(gameplayContext),
          prebattleView(prebattleView),
          roundConfirmationView(roundConfirmationView),
          confirmedSlot(std::move(confirmedSlot)) {}

    void Handle(const std::string& data) override;
    // Stops listening to the waiting room.
    void Dispose() override { confirmedSlot->Clear(); }

    // The manager confirmed again: the overlay shows and gamePrestart goes out with the seating.
    // Listens once.
    void OnRoomConfirmed(std::shared_ptr<::Server::Data::StartGameData> startGameData);

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PrebattleView> prebattleView;
    engine::Ptr<UI::RoundConfirmationView> roundConfirmationView;
    std::shared_ptr<RoomConfirmedSlot> confirmedSlot;
};

}  // namespace Tessary::Gameplay::Handlers

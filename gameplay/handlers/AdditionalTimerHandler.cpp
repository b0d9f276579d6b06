#include "gameplay/handlers/AdditionalTimerHandler.h"

#include "application/scenes/GameSceneRecovery.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/data/Player.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay::Handlers {

void AdditionalTimerHandler::Handle(const std::string& data) {
    auto player = ReadRecord<::Server::Data::Player>(data, "additionTimer");
    UI::UserView* seat = gameplayContext.ActiveViewer().Get();
    if (!player || !seat) return;
    // Extra time that cannot be told to be the active player's means the table is out of step.
    auto active = gameplayContext.ActiveUser();
    std::optional<int> id = IdOf(player.get());
    if (!id || !active || IdOf(active.get()) != id) Application::GameSceneRecovery::Request();
    seat->OnAdditionalTimer(static_cast<float>(gameplayContext.ActionTime()), player->additionalTime);
}

}  // namespace Tessary::Gameplay::Handlers

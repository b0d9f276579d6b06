/*
 * Leaves the room at the server, then loads the main menu. With no server registered the leave is
 * skipped and the menu still loads.
 */
#include "gameplay/handlers/ExitRoomHandler.h"

#include "application/scenes/ScenesLoader.h"
#include "gameplay/handlers/HandlerSupport.h"
#include "server/link/ServerBase.h"

namespace Tessary::Gameplay::Handlers {

void ExitRoomHandler::Handle(const std::string&) {
    if (auto server = Registered<Server::ServerBase>()) server->LeaveRoom();
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu, Application::LoadingType::Default,
                                         true);
}

}  // namespace Tessary::Gameplay::Handlers

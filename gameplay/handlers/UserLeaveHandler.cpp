/*
 * Loads the main menu scene as soon as the message arrives, and reads none of the handler's own
 * members.
 */
#include "gameplay/handlers/UserLeaveHandler.h"

#include "application/scenes/ScenesLoader.h"

namespace Tessary::Gameplay::Handlers {

void UserLeaveHandler::Handle(const std::string&) {
    Application::ScenesLoader::LoadScene(Application::ApplicationScenes::MainMenu, Application::LoadingType::Default,
                                         true);
}

}  // namespace Tessary::Gameplay::Handlers

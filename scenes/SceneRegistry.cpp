#include "scenes/SceneRegistry.h"

#include "scenes/DebugServerScene.h"
#include "scenes/StartUpScene.h"

namespace scenes {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("DebugServer", BuildDebugServerScene);
    scenes.Register("ApplicationInstaller", BuildStartUpScene);
    scenes.Register("MainMenu", [](engine::Scene&) {});
    scenes.Register("Game", [](engine::Scene&) {});
}

}  // namespace scenes

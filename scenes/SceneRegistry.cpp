#include "scenes/SceneRegistry.h"

#include "scenes/GameScene.h"
#include "scenes/StartUpScene.h"

namespace scenes {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("DebugServer", [](engine::Scene&) {});
    scenes.Register("ApplicationInstaller", BuildStartUpScene);
    scenes.Register("MainMenu", [](engine::Scene&) {});
    scenes.Register("Game", BuildGameScene);
}

}  // namespace scenes

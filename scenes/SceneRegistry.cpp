/*
 * Ties each scene name to the function that builds it; the start-up entry's name must stay equal
 * to `kStartScene`, which is written separately.
 */
#include "scenes/SceneRegistry.h"

#include "scenes/DebugServerScene.h"
#include "scenes/GameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/StartUpScene.h"

namespace scenes {

void RegisterScenes(engine::SceneManager& scenes) {
    scenes.Register("DebugServer", BuildDebugServerScene);
    scenes.Register("ApplicationInstaller", BuildStartUpScene);
    scenes.Register("MainMenu", BuildMainMenuScene);
    scenes.Register("Game", BuildGameScene);
}

}  // namespace scenes

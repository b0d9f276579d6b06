#include "scenes/StartUpScene.h"

#include "application/launcher/ApplicationLauncher.h"
#include "engine/GameObject.h"

namespace scenes {

void BuildStartUpScene(engine::Scene&) {
    auto* launcherObject = engine::GameObject::Create("ApplicationLauncher");
    auto* launcher = launcherObject->AddComponent<Tessary::Application::ApplicationLauncher>();
    launcher->sceneLoadingHolder = engine::Prefab{"SceneLoadingHolder", [](engine::GameObject&) {}};
}

}  // namespace scenes

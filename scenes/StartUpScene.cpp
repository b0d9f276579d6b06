/*
 * Sets up the first scene: a plain background and the launcher, which receives a template for the
 * screens shared by all scenes. The template is a recipe that runs on a new root object, so
 * nothing in it exists until it is instantiated.
 */
#include "scenes/StartUpScene.h"

#include "application/launcher/ApplicationLauncher.h"
#include "application/scenes/SceneLoadingView.h"
#include "application/services/ConnectionLostView.h"
#include "application/services/UpdateCheckerView.h"
#include "engine/render/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

namespace scenes {

engine::Prefab SceneLoadingHolderPrefab() {
    return engine::Prefab{"SceneLoadingHolder", [](engine::GameObject& root) {
                              // Above every scene's own canvases.
                              root.AddComponent<engine::Canvas>()->sortingOrder = 1000;
                              root.Transform().Stretch();
                              // Later siblings are drawn on top, so the connection-lost screen
                              // covers the other two.
                              Tessary::Application::SceneLoadingView::Create(&root);
                              Tessary::Application::UpdateCheckerView::Create(&root);
                              Tessary::Application::ConnectionLostView::Create(&root);
                          }};
}

void BuildStartUpScene(engine::Scene&) {
    auto* canvas = engine::Widgets::MakeCanvas("StartUpCanvas", 0);
    engine::Widgets::MakeImage(canvas, "Background", "Table_1", {0, 0})->Transform().Stretch();

    // Created without a parent, so the launcher is a root object of its own and not part of the
    // canvas.
    auto* launcherObject = engine::GameObject::Create("ApplicationLauncher");
    auto* launcher = launcherObject->AddComponent<Tessary::Application::ApplicationLauncher>();
    launcher->sceneLoadingHolder = SceneLoadingHolderPrefab();
}

}  // namespace scenes

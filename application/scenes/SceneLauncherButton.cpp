/*
 * Connects the button on its own object to a scene load at creation; without a Button nothing is
 * connected.
 */
#include "application/scenes/SceneLauncherButton.h"

#include "application/scenes/ScenesLoader.h"
#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"

namespace Tessary::Application {

void SceneLauncherButton::OnCreated() {
    if (auto* button = GetGameObject().GetComponent<engine::Button>())
        click = button->OnClick.Add(this, &SceneLauncherButton::OnButtonClicked);
}

// The target and mode are read at the click, so later changes to them count.
void SceneLauncherButton::OnButtonClicked() { ScenesLoader::LoadScene(targetScene, LoadingType::Default, ascyncLoad); }

}  // namespace Tessary::Application

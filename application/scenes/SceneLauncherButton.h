#pragma once

#include "application/scenes/ApplicationScenes.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace Tessary::Application {

// Loads a configured scene when its button is clicked (the Button on its object, when there is
// one, is bound to OnButtonClicked as the scene would). Owned by its GameObject; main thread only.
class SceneLauncherButton : public engine::Component {
public:
    ApplicationScenes targetScene = ApplicationScenes::MainMenu;
    bool ascyncLoad = true;

    // ScenesLoader::LoadScene(targetScene, Default, ascyncLoad).
    void OnButtonClicked();

protected:
    void OnCreated() override;

private:
    engine::ScopedConnection click;
};

}  // namespace Tessary::Application

#pragma once

#include "engine/core/Scene.h"

namespace scenes {

// Builds the main menu: the menu's controller and buttons over the table, the single-player and
// multiplayer set-up panels, the settings panel with its pages, the error line, the sign-in panel,
// and the views' registry on the interface's root.
void BuildMainMenuScene(engine::Scene& scene);

}  // namespace scenes

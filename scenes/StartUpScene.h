#pragma once

#include "engine/Scene.h"

namespace scenes {

// Builds the start-up scene: the launcher with the template of the process-wide screens.
void BuildStartUpScene(engine::Scene& scene);

}  // namespace scenes

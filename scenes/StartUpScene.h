#pragma once

#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

namespace scenes {

// The holder of the process-wide screens: the loading overlay, the forced-update screen and the
// connection-lost screen with its popup, on a canvas above every scene.
engine::Prefab SceneLoadingHolderPrefab();

// Builds the start-up scene: the launcher with the template of the process-wide screens.
void BuildStartUpScene(engine::Scene& scene);

}  // namespace scenes

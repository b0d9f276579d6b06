#pragma once

#include "engine/core/Scene.h"

namespace scenes {

// Builds the developer server picker's scene: the address, TCP port and transport fields and the
// start button of a DebugServer, over the table's background.
void BuildDebugServerScene(engine::Scene& scene);

}  // namespace scenes

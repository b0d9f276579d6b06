#pragma once

#include "engine/core/Scene.h"

#include <glm/vec2.hpp>

namespace scenes {

// The part of the 1920 x 1080 reference canvas the line of play fills (centred, a little above
// the middle so the local hand has room below), and the fixed scale of the table root that keeps
// every fitted line, its tiles' overhang included, inside it.
inline constexpr glm::vec2 kTableAreaSize{1360.0f, 640.0f};
inline constexpr glm::vec2 kTableAreaCentre{0.0f, 30.0f};
float TableRootScale();

// Builds the game scene: the table skin from the stored choice, the four seats around the table
// (seat 0, the local player's, named with "Bottom") with the scoreboard of their statistics and
// team labels, the table root at its fixed scale in the table area, the boneyard panel and
// indicator, the voice button and panel, the table view template, the table controller, the
// waiting room with its room button and tip, the manager's two dialogs, the start and team-round
// confirmations, and the warning and countdown popups over every panel.
void BuildGameScene(engine::Scene& scene);

}  // namespace scenes

#pragma once

#include "engine/core/GameObject.h"
#include "ui/lobby/options/ChooseTableView.h"
#include "ui/lobby/options/GameTypeOptionsView.h"
#include "ui/lobby/options/PlayersOptionsView.h"

#include <glm/vec2.hpp>

namespace scenes::menu {

// The rows of the lobby's pickers, each a header, its slots side by side and the two arrows,
// centred at `y` in `parent`, with the lobby's entries: the two games, 2 to 4 players, and four
// coin tables in three slots (two pages). Main thread only.
Tessary::UI::GameTypeOptionsView* GameTypeRow(engine::GameObject* parent, float y, glm::vec2 cardSize);
Tessary::UI::PlayersOptionsView* PlayersRow(engine::GameObject* parent, float y, glm::vec2 cardSize);
Tessary::UI::ChooseTableView* TablesRow(engine::GameObject* parent, float y);

}  // namespace scenes::menu

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace Tessary::Gameplay {
class Prototype;
}

namespace Tessary::UI {
class GameOverView;
class RoundOverView;
}  // namespace Tessary::UI

namespace scenes::table {

// The results panels of the game table, each built under `parent` and hidden until its view shows
// it. Texts are given by id and follow the interface language; players' names are drawn as typed.
// Main thread only.

// The round's statistics: the title, a row per seat (name, round score, total score, the hand
// face up), the boneyard's tiles, and the container where cleared tiles wait (top right, the
// point thrown tiles fly beyond).
Tessary::UI::RoundOverView* RoundOverPanel(engine::GameObject* parent);
// The game's results: the header, a row per player (name, score, prize), the rematch countdown,
// the notice of a player who left, and the main-menu (through the table), rematch, private
// rematch and game-settings buttons.
Tessary::UI::GameOverView* GameOverPanel(engine::GameObject* parent, Tessary::Gameplay::Prototype* table);
// One row of the game's results: root "GameOverRow" (a GameOverRow) with "Name", "Score" and
// "Prize".
engine::Prefab GameOverRowTemplate();
// Where tiles thrown off the screen fly, over everything of the table: "DestroyContainer",
// stretched over `parent`.
engine::GameObject* DestroyContainer(engine::GameObject* parent);

}  // namespace scenes::table

#pragma once

#include "engine/core/GameObject.h"
#include "ui/lobby/menu/MainMenuView.h"
#include "ui/lobby/settings/MultiplayerSettingsView.h"
#include "ui/lobby/settings/SingleplayerSettingsView.h"

namespace scenes::menu {

// The single-player set-up: the game and player-count rows on a framed card, with a back button
// (also the back key) bound to the menu. Built under `parent`, hidden when the interface starts.
Tessary::UI::SingleplayerSettingsView* SingleplayerPanel(engine::GameObject* parent, Tessary::UI::MainMenuView* menu);

// The multiplayer set-up: the public/private choice, the public rows (game, players, tables),
// the private area (new room, join by password, the player's rooms) and the hidden room
// sliders; a back button that steps back and a close button bound to the menu. Built under
// `parent`, hidden when the interface starts.
Tessary::UI::MultiplayerSettingsView* MultiplayerPanel(engine::GameObject* parent, Tessary::UI::MainMenuView* menu);

}  // namespace scenes::menu

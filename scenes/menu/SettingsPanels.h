#pragma once

#include "engine/core/GameObject.h"
#include "ui/lobby/menu/MainMenuView.h"
#include "ui/lobby/settings/SettingsView.h"
#include "ui/lobby/signin/AuthorizationView.h"

namespace scenes::menu {

// The settings panel: a header, a back button (also the back key) and a close button over the
// buttons page, whose buttons open the account, language, statistics, contact and difficulty
// pages in its place. The account page's sign-out and deletion are `menu`'s. Built under
// `parent`, hidden when the interface starts.
Tessary::UI::SettingsView* SettingsPanel(engine::GameObject* parent, Tessary::UI::MainMenuView* menu);

// The main menu's button that opens `settings`: a cog in the upper right corner of `menu`.
engine::Button* SettingsButton(engine::GameObject* menu, Tessary::UI::SettingsView* settings);

// The sign-in panel: sign in and registration side by side, each opened by its card, the
// password reset over both, the error line and a back button. Built under `parent` (last, so it
// lies over the other panels), hidden when the interface starts; the displayer shows it.
Tessary::UI::AuthorizationView* SignInPanel(engine::GameObject* parent);

}  // namespace scenes::menu

#pragma once

#include "engine/core/GameObject.h"
#include "ui/lobby/currency/GoodiesStoreView.h"
#include "ui/lobby/effects/LSEffectManager.h"
#include "ui/lobby/menu/MainMenuView.h"
#include "ui/lobby/store/StoreView.h"

namespace scenes::menu {

// The store: a header with the player's coins and a close button (also the back key), four tabs
// (coin packs, table skins, tile skins, real money) and their sections; the skin pagers are
// handed to `menu`, which keeps them in step with the server's purchases. Built under `parent`,
// hidden when the interface starts.
struct StorePanel {
    Tessary::UI::StoreView* store = nullptr;
    Tessary::UI::GoodiesStoreView* tabs = nullptr;

    // Shows the store on its first tab (or the sign-in first, for a player not signed in).
    void Open() const;
};
StorePanel BuildStorePanel(engine::GameObject* parent, Tessary::UI::MainMenuView* menu);

// The menu's top corners: the player's coins and the store's button on the left, the support
// chat's button on the right (beside the settings).
void MenuTopBar(engine::GameObject* menuRoot, const StorePanel& store, Tessary::UI::MainMenuView* menu);

// The menu's wave of tiles under the title: a chain of tiles that turn over one after another,
// from the middle outwards, every five seconds.
LSEffectManager* TileWave(engine::GameObject* parent);

}  // namespace scenes::menu

/*
 * Adds the menu's top corners: coins and a store button on the left, support chat on the right.
 * Sprites are registered before anything asks for them by name.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/StorePanels.h"
#include "scenes/menu/StoreWidgets.h"
#include "ui/lobby/store/StoreSprites.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;

void MenuTopBar(GameObject* menuRoot, const StorePanel& store, Tessary::UI::MainMenuView* menu) {
    Tessary::UI::StoreSprites::Register();
    GameObject* wallet = GameObject::Create("Wallet", menuRoot);
    wallet->Transform().Place({0.0f, 1.0f}, {400, 230}, {250, -135});
    CoinsPill(wallet, {0, 55}, {380, 100}, false);
    // `store` is captured by copy because the listener outlives this call's reference.
    HelpedButton(wallet, "Store", "ID_STORE", {380, 92}, {0, -62}, [store] { store.Open(); });

    engine::Image* support = Widgets::MakeImage(menuRoot, "Support", "Store_Support", {150, 150});
    support->Transform().Place({1.0f, 1.0f}, {150, 150}, {-300, -120});
    auto* button = support->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(support);
    // `menu` is captured as a plain pointer, so it must outlive the button.
    button->OnClick.Add([menu] { menu->OnSupportChatButtonClicked(); });
}

}  // namespace scenes::menu

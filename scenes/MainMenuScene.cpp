/*
 * Assembles the main menu's object tree and gives the menu controller pointers to the panels it
 * works with. The background and title come first, then the controller with its buttons, then the
 * panels, the error line and the sign-in panel, because siblings made later are drawn over earlier
 * ones. Button presses go straight to the controller's handlers, so the controller has to exist
 * before any button is made.
 */
#include "scenes/MainMenuScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/gui/ViewersController.h"
#include "scenes/chat/SupportChatPanel.h"
#include "ui/lobby/chat/ChatView.h"
#include "scenes/menu/LobbyPanels.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/StorePanels.h"
#include "scenes/menu/SettingsPanels.h"
#include "ui/lobby/LobbySprites.h"
#include "ui/lobby/menu/MainMenuView.h"

namespace scenes {

using engine::GameObject;
using engine::Widgets;
using namespace scenes::menu;

namespace {

void Decor(GameObject* parent) {
    // The table skin is dark enough at its edges for the title: no shade over it.
    Widgets::MakeImage(parent, "Background", "Table_1", {0, 0})->Transform().Stretch();
    engine::Text* title = Widgets::MakeText(parent, "Title", "DOMINOES", 120, {900, 150}, LobbyLook::CREAM);
    title->Transform().Place({0.5f, 1.0f}, {900, 150}, {0, -200});
    TileWave(parent);
}

// The handlers keep the plain `menu` pointer, so the buttons must not outlive it; they hang below
// the object that carries the controller.
void MenuButtons(GameObject* parent, Tessary::UI::MainMenuView* menu) {
    GameObject* buttons = Node(parent, "MenuButtons", {700, 330}, {0, -90});
    TextButton(buttons, "Singleplayer", "ID_SINGLE_PLAYER", {640, 140}, {0, 90}, [menu] { menu->OnSingleplayerButtonClicked(); });
    TextButton(buttons, "Multiplayer", "ID_MULTIPLAYER", {640, 140}, {0, -90}, [menu] { menu->OnMultiplayerButtonClicked(); });

    GameObject* account = GameObject::Create("Account", parent);
    // Anchored to the bottom-right corner: a centre 410 units in with a half width of 380 leaves a
    // margin of 30. Inside, the buttons span -350 to -50 and -30 to 370, a gap of 20.
    account->Transform().Place({1.0f, 0.0f}, {760, 110}, {-410, 80});
    TextButton(account, "SignOut", "ID_SIGN_OUT", {300, 90}, {-200, 0}, [menu] { menu->OnLogoutButtonClicked(); },
               engine::Color::Bytes(230, 230, 230));
    TextButton(account, "DeleteAccount", "ID_DELETE_ACCOUNT", {400, 90}, {170, 0}, [menu] { menu->OnDeleteButtonClicked(); },
               LobbyLook::DANGER);
}

}  // namespace

void BuildMainMenuScene(engine::Scene&) {
    Tessary::UI::LobbySprites::Register();
    GameObject* canvas = Widgets::MakeCanvas("MainMenuCanvas", 0);
    Decor(canvas);

    GameObject* controller = GameObject::Create("MainMenu", canvas);
    controller->Transform().Stretch();
    auto* menu = controller->AddComponent<Tessary::UI::MainMenuView>();
    MenuButtons(controller, menu);

    GameObject* panels = GameObject::Create("Panels", canvas);
    panels->Transform().Stretch();
    menu->singleplayerSettingsView = engine::Ptr<Tessary::UI::SingleplayerSettingsView>(SingleplayerPanel(panels, menu));
    auto* multiplayer = MultiplayerPanel(panels, menu);
    menu->multiplayerSettingsView = engine::Ptr<Tessary::UI::MultiplayerSettingsView>(multiplayer);
    // The rooms view is looked up inside the multiplayer panel, so that panel must be built first.
    menu->roomsView = engine::Ptr<Tessary::UI::RoomsView>(
        multiplayer->GetGameObject().GetComponentInChildren<Tessary::UI::RoomsView>(true));
    SettingsButton(controller, SettingsPanel(panels, menu));
    MenuTopBar(controller, BuildStorePanel(panels, menu), menu);
    menu->supportChat = engine::Ptr<Tessary::UI::ChatView>(scenes::chat::SupportChatPanel(panels));
    // The unread mark sits on the support button it belongs to.
    if (GameObject* unread = menu->supportChat->indicator.Get())
        if (GameObject* button = controller->FindChild("Support")) {
            // The mark was made under `panels`. The search for "Support" needs the controller's
            // buttons in place, so it follows the calls that add them; if there is no such button,
            // the mark keeps its old parent and corner.
            unread->SetParent(button);
            unread->Transform().Place({1.0f, 1.0f}, {40, 40}, {-22, -22});
        }

    engine::Text* error = Widgets::MakeText(canvas, "ErrorText", "", 44, {1600, 80}, engine::Color::Bytes(255, 150, 130));
    error->Transform().Place({0.5f, 0.0f}, {1600, 80}, {0, 70});
    menu->errorText = engine::Ptr<engine::Text>(error);
    // Over everything: it opens over the settings as well as over the menu.
    SignInPanel(canvas);

    // Last: its registry is built when it is created, from the views already below it.
    canvas->AddComponent<Common::GUI::ViewersController>();
}

}  // namespace scenes

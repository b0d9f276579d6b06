/*
 * Builds the single-player setup panel: a header, a back button that reports to the main menu
 * rather than to this panel's view, and the game and player pickers, which the view receives to
 * work with.
 */
#include "application/services/MobileBack.h"
#include "scenes/menu/LobbyPanels.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/PickerRows.h"

namespace scenes::menu {

using engine::GameObject;

Tessary::UI::SingleplayerSettingsView* SingleplayerPanel(GameObject* parent, Tessary::UI::MainMenuView* menu) {
    GameObject* root = GameObject::Create("SingleplayerSettings", parent);
    auto* view = root->AddComponent<Tessary::UI::SingleplayerSettingsView>();
    GameObject* card = ModalPanel(root);
    float top = LobbyLook::PANEL_SIZE.y / 2;
    Label(card, "Header", "ID_SINGLE_PLAYER", 60, {1100, 90}, {0, top - 70});
    engine::Button* back = TextButton(card, "Back", "ID_BACK", {220, 84}, {-LobbyLook::PANEL_SIZE.x / 2 + 150, top - 70},
                                      [menu] { menu->OnSingleBackClicked(); });
    back->GetGameObject().AddComponent<Tessary::Application::MobileBack>();

    GameObject* options = Node(card, "OptionsBackground", {1700, 860}, {0, -60});
    view->optionsBackground = engine::Ptr<GameObject>(options);
    // The row centres are 400 apart, so cards 260 high leave 140 between them, room for the header
    // of the lower row.
    view->gameTypeOptionsView = engine::Ptr<Tessary::UI::GameTypeOptionsView>(GameTypeRow(options, 225, {320, 260}));
    view->playersOptionsView = engine::Ptr<Tessary::UI::PlayersOptionsView>(PlayersRow(options, -175, {320, 260}));
    return view;
}

}  // namespace scenes::menu

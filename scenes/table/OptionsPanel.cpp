// The table's options panel (the player's part and the room manager's) and the rules view.
#include "application/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/SocialPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/GameRulesView.h"
#include "ui/table/ManagerControlView.h"
#include "ui/table/NavigateButtonsView.h"
#include "ui/table/UserControlView.h"
#include "ui/table/popups/WarningPopupView.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// The background in the manager's layout (the player's layout narrows it to 958).
constexpr glm::vec2 BACK_SIZE{1500, 800};
// Shared by both parts, so the player's and the manager's buttons match. Four buttons in a column
// take 4 * 96 + 3 * 22 = 450 of its height of 470.
constexpr glm::vec2 BUTTON_SIZE{620, 96};
// Where the player's part sits in the manager's layout.
constexpr float PLAYER_PART_X = 350.0f;

// The buttons of a part, top down; a hidden one leaves no gap.
GameObject* Column(GameObject* part) {
    GameObject* column = menu::Node(part, "Buttons", {BUTTON_SIZE.x, 470}, {0, 5});
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 22.0f;
    // The layout moves the children but does not resize or stretch them, so each button keeps the
    // size it was created with.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    // Stacking from the top keeps the first button in place when a lower one is hidden; the free
    // space gathers at the bottom.
    layout->childAlignment = engine::ChildAlignment::UpperCenter;
    return column;
}

// Turns a view and one of its methods into a click handler. The view is held by handle and
// resolved at each press, so a handler that outlives its view does nothing. Both arguments must
// name the same class V, so a method inherited from a base needs V written out.
template <typename V>
std::function<void()> Call(V* view, void (V::*action)()) {
    engine::Ptr<V> handle(view);
    return [handle, action] {
        if (V* v = handle.Get()) (v->*action)();
    };
}

// Builds the player's half of the panel and wires its buttons to the view. `storeButton` is
// written only when the store button is wanted, so the caller must set it to null beforehand.
Tessary::UI::UserControlView* PlayerPart(GameObject* card, Tessary::Gameplay::Prototype* table,
                                         Tessary::UI::WarningPopupView* warning, Tessary::UI::GameRulesView* rules,
                                         bool withStoreButton, GameObject*& storeButton) {
    // Centred at 350 with a width of 760, the part spans -30 to 730 on a card that reaches 750
    // from its middle; the manager's part lies to its left.
    GameObject* part = menu::Node(card, "UserControl", {760, 700}, {PLAYER_PART_X, 0});
    auto* view = part->AddComponent<Tessary::UI::UserControlView>();
    view->SetObjectToHide(part);
    view->prototype = engine::Ptr<Tessary::Gameplay::Prototype>(table);
    view->warningPopupView = engine::Ptr<Tessary::UI::WarningPopupView>(warning);
    view->gameRules = engine::Ptr<Tessary::UI::GameRulesView>(rules);
    menu::Label(part, "Title", "ID_OPTIONS", 48, {700, 64}, {0, 310}, LobbyLook::GOLD);
    GameObject* column = Column(part);

    // The two sound buttons overlap inside one holder, which is what the column lays out. As
    // direct children of the column they would take two places, and switching between them would
    // move the buttons below.
    GameObject* sound = menu::Node(column, "Sound", BUTTON_SIZE);
    engine::Button* on = menu::TextButton(sound, "SoundOn", "ID_SOUND_ON", BUTTON_SIZE, {0, 0},
                                          Call(view, &Tessary::UI::UserControlView::UpdateSoundPressed));
    engine::Button* off = menu::TextButton(sound, "SoundOff", "ID_SOUND_OFF", BUTTON_SIZE, {0, 0},
                                           Call(view, &Tessary::UI::UserControlView::UpdateSoundPressed),
                                           engine::Color::Bytes(200, 200, 200));
    // Both buttons call the same method; the view gets their objects so it can show the one that
    // fits the current state.
    view->_soundOn = engine::Ptr<GameObject>(&on->GetGameObject());
    view->_soundOff = engine::Ptr<GameObject>(&off->GetGameObject());
    menu::TextButton(column, "Rules", "ID_RULES", BUTTON_SIZE, {0, 0},
                     Call(view, &Tessary::UI::UserControlView::GameRulesPressed));
    if (withStoreButton) {
        engine::Button* store = menu::TextButton(column, "Store", "ID_STORE", BUTTON_SIZE, {0, 0},
                                                 Call(view, &Tessary::UI::UserControlView::StorePressed));
        // Passed out because the store button belongs to the view of the whole panel, not to the
        // player's part.
        storeButton = &store->GetGameObject();
    }
    engine::Button* leave = menu::TextButton(column, "LeaveRoom", "ID_LEAVE_ROOM", BUTTON_SIZE, {0, 0},
                                             Call(view, &Tessary::UI::UserControlView::LeaveRoomPressed));
    view->leaveroomButton = engine::Ptr<engine::Button>(leave);
    menu::TextButton(column, "Quit", "ID_QUIT_GAME", BUTTON_SIZE, {0, 0},
                     Call(view, &Tessary::UI::UserControlView::QuitPressed), LobbyLook::DANGER);
    return view;
}

// Builds the room manager's half, which spans -400 - 320 = -720 to -80 on the card. The divider is
// its child at 350, which is -50 on the card, between the two halves; it therefore disappears when
// this part is hidden.
Tessary::UI::ManagerControlView* ManagerPart(GameObject* card, Tessary::Gameplay::Prototype* table,
                                             Tessary::UI::WarningPopupView* warning) {
    GameObject* part = menu::Node(card, "ManagerControl", {640, 700}, {-400, 0});
    auto* view = part->AddComponent<Tessary::UI::ManagerControlView>();
    view->SetObjectToHide(part);
    view->prototype = engine::Ptr<Tessary::Gameplay::Prototype>(table);
    view->warningPopupView = engine::Ptr<Tessary::UI::WarningPopupView>(warning);
    menu::Label(part, "Title", "ID_ROOM_OWNER_OPTIONS", 48, {620, 64}, {0, 310}, LobbyLook::GOLD);
    GameObject* column = Column(part);
    engine::Button* cancel = menu::TextButton(column, "CancelGame", "ID_CANCEL_GAME", BUTTON_SIZE, {0, 0},
                                              Call(view, &Tessary::UI::ManagerControlView::CancelGame));
    // Kept as an object so that the view can hide the button on its own; the column then closes up
    // around it.
    view->cancelGameButton = engine::Ptr<GameObject>(&cancel->GetGameObject());
    menu::TextButton(column, "CloseRoom", "ID_CLOSE_ROOM", BUTTON_SIZE, {0, 0},
                     Call(view, &Tessary::UI::ManagerControlView::TerminateRoomPressed), LobbyLook::DANGER);
    // A line between the two parts.
    Widgets::MakeImage(part, "Divider", "", {4, 560}, LobbyLook::PANEL_EDGE)->Transform().anchoredPosition = {350, 0};
    return view;
}

// A heading and its text in the rules' column.
void RulesBlock(GameObject* content, const std::string& headingId, const std::string& textId) {
    // The zero positions are placeholders, because the layout group of the scrolled content stacks
    // the blocks in the order they are created.
    engine::Text* heading = menu::Label(content, "Heading", headingId, 44, {1300, 60}, {0, 0}, LobbyLook::GOLD,
                                        engine::TextAlignment::Left);
    // A heading stays on a single line; the text under it keeps its own wrapping setting.
    heading->wordWrap = false;
    engine::Text* text = menu::Label(content, "Text", textId, 30, {1300, 60}, {0, 0}, LobbyLook::CREAM,
                                     engine::TextAlignment::TopLeft);
    text->lineSpacing = 1.1f;
}

}  // namespace

// Builds the rules as a modal card with a scrolled column and returns the view inactive. The
// options panel takes this view as an argument, so it has to be built before that panel.
Tessary::UI::GameRulesView* RulesPanel(GameObject* parent) {
    GameObject* root = GameObject::Create("GameRules", parent);
    constexpr glm::vec2 size{1500, 960};
    GameObject* card = ModalCard(root, size);
    auto* view = root->AddComponent<Tessary::UI::GameRulesView>();
    view->SetObjectToHide(root);
    menu::Label(card, "Title", "ID_RULES", 52, {900, 70}, {0, size.y / 2 - 60}, LobbyLook::GOLD);
    // The base class is written out because Hide belongs to BaseViewer while `view` is a
    // GameRulesView, and the compiler could not deduce one V from the two.
    auto* close = Widgets::MakeButton(card, "Close", "\u2715", {80, 80}, Call<Common::GUI::BaseViewer>(view, &Common::GUI::BaseViewer::Hide));
    close->Transform().anchoredPosition = {size.x / 2 - 60, size.y / 2 - 60};
    engine::ScrollRect* scroll = Widgets::MakeScrollView(card, "Rules", {1400, 800});
    // Moved down by 50, the 800-high view spans from 350 to -450 on a card reaching 480 either
    // way, which leaves the top strip for the title and the close button.
    scroll->Transform().anchoredPosition = {0, -50};
    GameObject* content = scroll->content.Get();
    // The spacing is set on the layout group the scroll view already has; if there is none, the
    // panel is still built, just without it.
    if (auto* layout = content->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->spacing = 18.0f;
        layout->padding = {24, 24, 20, 30};
    }
    RulesBlock(content, "ID_GAME_TYPE_101", "ID_RULES_101");
    RulesBlock(content, "ID_GAME_TYPE_TELEPHONE", "ID_RULES_TELEPHONE");
    root->SetActive(false);
    return view;
}

// Assembles the shade, the card, both parts and the back button under one root that fills the
// parent. `warning` and `rules` are views made elsewhere and only passed on. Both parts are built
// whoever the player is, and the view gets handles to each so that it can arrange the card for a
// player or a manager.
Tessary::UI::NavigateButtonsView* OptionsPanel(GameObject* parent, Tessary::Gameplay::Prototype* table,
                                               Tessary::UI::WarningPopupView* warning, Tessary::UI::GameRulesView* rules,
                                               bool withStoreButton) {
    GameObject* root = GameObject::Create("OptionsPanel", parent);
    root->Transform().Stretch();
    auto* view = root->AddComponent<Tessary::UI::NavigateButtonsView>();
    view->SetObjectToHide(root);
    // A touch beside the panel closes it.
    engine::Image* shade = Widgets::MakeImage(root, "Shade", "", {0, 0}, LobbyLook::SHADE);
    shade->Transform().Stretch();
    auto* outside = shade->GetGameObject().AddComponent<engine::Button>();
    outside->OnClick.Add(Call(view, &Tessary::UI::NavigateButtonsView::OnBackPressed));
    // The background: a framed card whose frame follows its width.
    GameObject* card = menu::Node(root, "Background", BACK_SIZE);
    // The frame is made before the card's face and reaches 4 beyond the background on each side,
    // so it shows as a thin border.
    Widgets::MakePanel(card, "Frame", LobbyLook::PANEL_EDGE)->Transform().SetAnchors({0, 0}, {1, 1}, {-4, -4}, {4, 4});
    Widgets::MakePanel(card, "Card", LobbyLook::PANEL);
    view->back = engine::Ptr<GameObject>(card);
    // Stays null when no store button is asked for, and the view then gets an empty handle.
    GameObject* storeButton = nullptr;
    view->userControlView = engine::Ptr<Tessary::UI::UserControlView>(
        PlayerPart(card, table, warning, rules, withStoreButton, storeButton));
    view->managerControlView = engine::Ptr<Tessary::UI::ManagerControlView>(ManagerPart(card, table, warning));
    // Must follow the PlayerPart call, which fills in the pointer.
    view->storeButton = engine::Ptr<GameObject>(storeButton);
    engine::Button* back = menu::TextButton(card, "Back", "ID_BACK", {240, 80}, {0, -BACK_SIZE.y / 2 + 70},
                                            Call(view, &Tessary::UI::NavigateButtonsView::OnBackPressed),
                                            engine::Color::Bytes(230, 230, 230));
    // Ties the button to the middle of the card's bottom edge, so it keeps its place there if the
    // card's size changes. Size and position are set again because they are measured from the
    // anchors: 70 above the bottom is the same spot as -400 + 70 = -330 from the middle.
    back->Transform().SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    back->Transform().sizeDelta = {240, 80};
    back->Transform().anchoredPosition = {0, 70};
    view->backButton = engine::Ptr<GameObject>(&back->GetGameObject());
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table

/*
 * Builds the whole multiplayer set-up as one object tree and connects it to its view. A modal card
 * carries the header and its two buttons, and below them several areas are stacked in the same
 * place: public pickers, private room pages, the public-or-private choice and the room sliders.
 * Creation order matters, because later areas are drawn over earlier ones and two of them rely on
 * an opaque background to cover what lies beneath. Control runs from the buttons into the view's
 * handlers; the view gets the roots and controls it needs through its fields, which are filled
 * here.
 */
#include "application/localization/LocalizedText.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyPanels.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/PickerRows.h"
#include "ui/lobby/rooms/RoomView.h"
#include "ui/lobby/rooms/RoomsView.h"
#include "ui/lobby/settings/RoomSettingsView.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;
using Tessary::UI::MultiplayerSettingsView;

namespace {

// On the 1800 by 1040 card, the area is shifted down by 60, so its top edge lies at 440 - 60 =
// 380. The header's buttons end at 450 - 42 = 408, which leaves 28 between them. The bottom edge,
// at -500, stays inside the card's -520.
constexpr glm::vec2 CONTENT_SIZE{1760, 880};
constexpr float ROW_HEIGHT = 120;

// The content area of the card, below its header.
GameObject* Content(GameObject* card, const std::string& name) {
    return Node(card, name, CONTENT_SIZE, {0, -60});
}

// A large choice: a card-button with a picture, a title and a line under it.
engine::Button* ChoiceCard(GameObject* parent, const std::string& name, const std::string& sprite, const std::string& titleId,
                           const std::string& hintId, float x, std::function<void()> onClick) {
    engine::Image* card = Widgets::MakePanel(parent, name, LobbyLook::CARD, {600, 560});
    card->Transform().anchoredPosition = {x, -50};
    auto* button = card->GetGameObject().AddComponent<engine::Button>();
    // The card's own panel is the button's target graphic, so the whole card reacts to a press and
    // not just its picture or title.
    button->targetGraphic = engine::Ptr<engine::Graphic>(card);
    button->OnClick.Add(std::move(onClick));
    GameObject* root = &card->GetGameObject();
    Widgets::MakeImage(root, "Picture", sprite, {220, 220})->Transform().anchoredPosition = {0, 120};
    Label(root, "Title", titleId, 50, {560, 70}, {0, -40}, LobbyLook::GOLD);
    engine::Text* hint = Label(root, "Hint", hintId, 32, {520, 140}, {0, -160});
    // The hint is aligned to the top of its box, so a translation that wraps to more lines grows
    // downwards, away from the title.
    hint->alignment = engine::TextAlignment::Top;
    return button;
}

// One row of the player's rooms: the name, "id: ..." and "password: ...", Join and Remove.
engine::Prefab RoomRowPrefab() {
    // Everything is built on the `row` handed in and nothing is captured from outside, so the
    // prefab can be kept by the view after this function returns.
    return engine::Prefab{"RoomRow", [](GameObject& row) {
                              row.Transform().sizeDelta = {1400, ROW_HEIGHT};
                              auto* background = row.AddComponent<engine::Image>();
                              background->sprite = engine::Sprites::Get("Panel");
                              background->type = engine::Image::Type::Sliced;
                              background->color = LobbyLook::CARD;
                              auto* layout = row.AddComponent<engine::LayoutElement>();
                              // The same height is given as preferred and minimum, so a long list
                              // scrolls instead of pressing its rows together.
                              layout->preferredHeight = ROW_HEIGHT;
                              layout->minHeight = ROW_HEIGHT;
                              auto* view = row.AddComponent<Tessary::UI::RoomView>();
                              // The view sits on the row itself, and naming the row as the object
                              // to hide takes its background, texts and buttons away together.
                              view->SetObjectToHide(&row);
                              auto left = engine::TextAlignment::Left;
                              view->roomName = engine::Ptr<engine::Text>(
                                  Caption(&row, "Name", 42, {560, 56}, {-380, 22}, LobbyLook::GOLD, left));
                              view->roomId = engine::Ptr<engine::Text>(Caption(&row, "Id", 30, {560, 44}, {-380, -30}, LobbyLook::CREAM, left));
                              view->roomPassword =
                                  engine::Ptr<engine::Text>(Caption(&row, "Password", 34, {360, 56}, {120, 0}, LobbyLook::CREAM, left));
                              // Both buttons capture this row's own view, so a press acts on the
                              // room of that row. The pointer stays good because the buttons are
                              // children of the object that holds the view.
                              TextButton(&row, "Join", "ID_JOIN", {200, 80}, {440, 0}, [view] { view->OnRoomClicked(); });
                              TextButton(&row, "Remove", "ID_REMOVE", {200, 80}, {600, 0}, [view] { view->OnRemoveClicked(); },
                                         LobbyLook::DANGER);
                          }};
}

Tessary::UI::RoomsView* RoomList(GameObject* parent) {
    engine::ScrollRect* scroll = Widgets::MakeScrollView(parent, "Rooms", {1480, 700});
    scroll->Transform().anchoredPosition = {0, -20};
    GameObject* content = scroll->content.Get();
    // The view lives on the scrolled content, next to the rows it manages, while the object it
    // hides is the whole scroll view; hiding only the content would leave the empty frame on the
    // screen.
    auto* view = content->AddComponent<Tessary::UI::RoomsView>();
    view->SetObjectToHide(&scroll->GetGameObject());
    view->roomViewPrefab = RoomRowPrefab();
    // One row is built straight away inside the content as the view's template. The prefab must
    // already be assigned, because it is instantiated from the view's field.
    GameObject* first = GameObject::Instantiate(view->roomViewPrefab, content);
    view->roomViewTemplete = engine::Ptr<Tessary::UI::RoomView>(first->GetComponent<Tessary::UI::RoomView>());
    return view;
}

// The room sliders: players, move time and bet, each with its value.
Tessary::UI::RoomSettingsView* RoomSliders(GameObject* parent) {
    GameObject* root = Node(parent, "RoomSettings", {1200, 520}, {0, -40});
    Widgets::MakePanel(root, "Background", LobbyLook::CARD);
    auto* view = root->AddComponent<Tessary::UI::RoomSettingsView>();
    view->SetObjectToHide(root);
    // `field` and `value` are references to the view's own members, so each call creates a title,
    // a slider and a value text and stores the last two in the view. The value text starts empty,
    // as a caption has no text of its own.
    auto slider = [&](const std::string& name, const std::string& titleId, float y, float min, float max,
                      engine::Ptr<engine::Slider>& field, engine::Ptr<engine::Text>& value) {
        Label(root, name + "Title", titleId, 36, {340, 60}, {-380, y}, LobbyLook::CREAM, engine::TextAlignment::Left);
        // The last argument is the starting value, so each slider begins at its minimum: 2
        // players, a move time of 2 and a bet of 1.
        engine::Slider* s = Widgets::MakeSlider(root, name, {520, 50}, min, max, min);
        s->SetWholeNumbers(true);
        // Title, slider and value share one line without touching: the title spans -550 to -210,
        // the slider -180 to 340 and the value 380 to 540.
        s->Transform().anchoredPosition = {80, y};
        field = engine::Ptr<engine::Slider>(s);
        value = engine::Ptr<engine::Text>(Caption(root, name + "Value", 36, {160, 60}, {460, y}));
    };
    slider("Players", "ID_PLAYERS", 150, 2, 4, view->usersAmountSlider, view->usersAmountText);
    slider("MoveTime", "ID_MOVE_TIME", 0, 2, 12, view->actionTimeSlider, view->actionTimeText);
    slider("Bet", "ID_BET", -150, 1, 50, view->betSlider, view->betText);
    return view;
}

void PublicArea(GameObject* card, MultiplayerSettingsView* view) {
    GameObject* area = Content(card, "PublicOptions");
    // Left active: the interface registers and hides the pickers on it when it starts.
    view->publicOptionBackground = engine::Ptr<GameObject>(area);
    // The three rows are spaced to fit one under another. With cards 208 high, the first two rows
    // are 264 high and span 432 to 168 and 162 to -102; the tables' row is 316 high and spans -122
    // to -438. Taller cards would make the rows overlap unless the offsets change too.
    view->gameTypeOptionsView = engine::Ptr<Tessary::UI::GameTypeOptionsView>(GameTypeRow(area, 300, {256, 208}));
    view->playersOptionsView = engine::Ptr<Tessary::UI::PlayersOptionsView>(PlayersRow(area, 30, {256, 208}));
    view->chooseTableView = engine::Ptr<Tessary::UI::ChooseTableView>(TablesRow(area, -280));
}

// The main buttons, the join page and the room list are three nodes of the same size in the same
// place. Each root goes to the view so that it can show one of them; with two active, their
// controls would lie over each other.
void PrivateArea(GameObject* card, MultiplayerSettingsView* view) {
    GameObject* area = Content(card, "PrivateRoom");
    // Over the public rows, which stay as the public path left them.
    Widgets::MakeImage(area, "Background", "", {0, 0}, LobbyLook::PANEL)->Transform().Stretch();
    view->privateRoomRoot = engine::Ptr<GameObject>(area);

    GameObject* main = Node(area, "MainButtons", CONTENT_SIZE);
    view->mainButtonsRoot = engine::Ptr<GameObject>(main);
    // The order of the entries fixes their indices: 0 is "101" and 1 is "TELEPHONE", the same
    // order as the game cards of the public picker. These two names are shown as written, without
    // a translation.
    engine::Dropdown* dropdown = Widgets::MakeDropdown(main, "RoomType", {"101", "TELEPHONE"}, {440, 90});
    dropdown->Transform().anchoredPosition = {-330, 230};
    Label(main, "RoomTypeTitle", "ID_ROOM_GAME", 36, {600, 60}, {-330, 320});
    view->roomType = engine::Ptr<engine::Dropdown>(dropdown);
    TextButton(main, "CreateRoom", "ID_CREATE_ROOM", {560, 110}, {-330, 80}, [view] { view->OnCreateRoomButtonClicked(); });
    TextButton(main, "JoinRoom", "ID_JOIN_BY_PASSWORD", {560, 110}, {330, 230}, [view] { view->OnJoinRoomButtonClicked(); });
    TextButton(main, "MyRooms", "ID_MY_ROOMS", {560, 110}, {330, 80}, [view] { view->OnMyRoomButtonClicked(); });
    Widgets::MakeImage(main, "Picture", "Lobby_Private", {240, 240})->Transform().anchoredPosition = {0, -200};

    GameObject* join = Node(area, "JoinRoom", CONTENT_SIZE);
    view->joinRoomRoot = engine::Ptr<GameObject>(join);
    Label(join, "PasswordTitle", "ID_ROOM_PASSWORD", 44, {800, 70}, {0, 220});
    engine::InputField* field = Widgets::MakeInputField(join, "Password", TextOf("ID_ENTER_PASSWORD"), {720, 100});
    field->Transform().anchoredPosition = {0, 110};
    // The placeholder is found by its path inside the input field. If that path doesn't exist, the
    // view's placeholder field stays unset and the rest of the page is still built.
    if (GameObject* placeholder = field->GetGameObject().FindChild("Text Area/Placeholder")) {
        view->_privateRoomPlaceholder = engine::Ptr<GameObject>(placeholder);
        auto* localized = placeholder->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = "ID_ENTER_PASSWORD";
    }
    view->privateRoomPasswordField = engine::Ptr<engine::InputField>(field);
    TextButton(join, "Join", "ID_JOIN", {420, 110}, {0, -50}, [view] { view->OnSubmitButtonClicked(); });

    GameObject* rooms = Node(area, "RoomsList", CONTENT_SIZE);
    view->roomsViewRoot = engine::Ptr<GameObject>(rooms);
    // The returned view isn't stored; the multiplayer view holds only the root around the list.
    RoomList(rooms);
}

void RoomTypeChoice(GameObject* card, MultiplayerSettingsView* view) {
    GameObject* area = Content(card, "RoomTypeButtons");
    // Over the public and private areas, which it covers while the choice is open.
    Widgets::MakeImage(area, "Background", "", {0, 0}, LobbyLook::PANEL)->Transform().Stretch();
    view->roomTypeButtonsRoot = engine::Ptr<GameObject>(area);
    Label(area, "Title", "ID_CHOOSE_ROOM", 56, {1200, 80}, {0, 330});
    // The cards are 600 wide and centred at -340 and 340, so they span -640 to -40 and 40 to 640,
    // with a gap of 80 between them.
    view->publicRoomButton = engine::Ptr<engine::Button>(
        ChoiceCard(area, "PublicRoom", "Lobby_Public", "ID_PUBLIC_ROOM", "ID_PUBLIC_ROOM_HINT", -340,
                   [view] { view->OnPublicRoomClicked(); }));
    view->privateRoomButton = engine::Ptr<engine::Button>(
        ChoiceCard(area, "PrivateRoom", "Lobby_Private", "ID_PRIVATE_ROOM", "ID_PRIVATE_ROOM_HINT", 340,
                   [view] { view->OnPrivateRoomClicked(); }));
}

}  // namespace

// The view goes on the outer object, which also holds the shade, so hiding that object removes the
// touch-blocking layer together with the card. The view is added before the areas because their
// listeners capture it.
MultiplayerSettingsView* MultiplayerPanel(GameObject* parent, Tessary::UI::MainMenuView* menu) {
    GameObject* root = GameObject::Create("MultiplayerSettings", parent);
    auto* view = root->AddComponent<MultiplayerSettingsView>();
    GameObject* card = ModalPanel(root);
    // These are half the card's size, 520 and 900, so header parts can be placed from its edges:
    // Back is centred at x = -750, Close at 820, and all at y = 450.
    float top = LobbyLook::PANEL_SIZE.y / 2, side = LobbyLook::PANEL_SIZE.x / 2;
    view->headerText = engine::Ptr<engine::Text>(Caption(card, "Header", 60, {1100, 90}, {0, top - 70}));
    TextButton(card, "Back", "ID_BACK", {220, 84}, {-side + 150, top - 70}, [view] { view->OnBackButtonClicked(); });
    // The two header buttons differ in their target: Back asks this panel's view, which can step
    // through its own pages, and Close goes directly to the menu. Its "X" is a plain text, so it
    // isn't made with TextButton.
    engine::Button* close = Widgets::MakeButton(card, "Close", "X", {84, 84}, [menu] { menu->OnMultiPlayerBackClicked(); });
    close->Transform().anchoredPosition = {side - 80, top - 70};

    // The order is part of the layout: the private area has to come after the public one, and the
    // type choice after both, or their backgrounds would cover nothing.
    PublicArea(card, view);
    PrivateArea(card, view);
    RoomTypeChoice(card, view);
    GameObject* sliders = Content(card, "RoomSliders");
    // The sliders hide through their own root inside this node, so the node itself can stay active
    // without showing anything.
    view->roomSettingsView = engine::Ptr<Tessary::UI::RoomSettingsView>(RoomSliders(sliders));
    return view;
}

}  // namespace scenes::menu

// The waiting room of the game table: zones and player cards on the left, the room's settings on
// the right, the room's name and password below the zones; the pickers and editors open over a
// shade.
#include "application/localization/LocalizedText.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Widgets.h"
#include "gameplay/Prototype.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/PickerRows.h"
#include "scenes/table/RoomEditorPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/lobby/options/GameTypeOptionsView.h"
#include "ui/lobby/options/PlayersOptionsView.h"
#include "ui/table/UserView.h"
#include "ui/table/popups/WarningPopupView.h"
#include "ui/table/room/ActionTimeView.h"
#include "ui/table/room/BetAmountView.h"
#include "ui/table/room/PrebattleView.h"
#include "ui/table/room/SpecialRulesView.h"
#include "ui/table/seating/DropZone.h"

namespace scenes::table {

using engine::GameObject;
using engine::TextAlignment;
using engine::Widgets;
using menu::LobbyLook;
using Tessary::UI::PrebattleView;

namespace {

constexpr glm::vec2 PANEL_SIZE{1800, 1040};
constexpr glm::vec2 CARD_SIZE{250, 150};
constexpr float ZONE_PADDING = 10;
// One row of cards with padding above and below: 150 + 2 * 10 = 170.
constexpr float ZONE_HEIGHT = CARD_SIZE.y + 2 * ZONE_PADDING;
// The left part holds the zones and the room's name and password; the right part the settings.
constexpr float LEFT_X = -340;
// The left column is 1070 wide and spans -875 to 195; the settings node, 620 wide, spans 260 to
// 880. Both stay inside the panel's half width of 900.
constexpr float RIGHT_X = 570;
// Used both for the number of cards made and for the room zone's places, so the home zone can hold
// every card at once.
constexpr int CARDS = 4;

// `places` only sets the width of the zone, while `maxLimit` goes to the drop zone as its limit;
// keep the two in step or the cards will not match the drawn space.
Common::GUI::DropZone* Zone(GameObject* card, const std::string& name, glm::vec2 position, int places, int maxLimit) {
    // Cards, the gaps between them and the outer padding: two places give 500 + 10 + 20 = 530,
    // four give 1000 + 30 + 20 = 1050.
    glm::vec2 size{places * CARD_SIZE.x + (places - 1) * ZONE_PADDING + 2 * ZONE_PADDING, ZONE_HEIGHT};
    engine::Image* image = Widgets::MakePanel(card, name, engine::Color::Bytes(0, 0, 0, 70), size);
    image->Transform().anchoredPosition = position;
    GameObject* zone = &image->GetGameObject();
    auto* layout = zone->AddComponent<engine::HorizontalLayoutGroup>();
    layout->padding = {ZONE_PADDING, ZONE_PADDING, ZONE_PADDING, ZONE_PADDING};
    layout->spacing = ZONE_PADDING;
    layout->childAlignment = engine::ChildAlignment::MiddleLeft;
    // Without forced expansion the cards keep the size from their own layout element and line up
    // from the left, leaving the free places empty on the right.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* drop = zone->AddComponent<Common::GUI::DropZone>();
    drop->maxLimit = maxLimit;
    drop->SetCurrentLimit(maxLimit);
    return drop;
}

// A zone's caption at the zone's upper-left, above it.
void ZoneCaption(GameObject* card, const std::string& name, const std::string& textId, glm::vec2 zonePosition, float width) {
    // The caption's middle is 85 + 34 = 119 above the zone's middle. At 56 high its lower edge is
    // at 91, which leaves 6 above the zone's upper edge.
    menu::Label(card, name, textId, 36, {width, 56}, zonePosition + glm::vec2(0, ZONE_HEIGHT / 2 + 34), LobbyLook::GOLD,
                TextAlignment::Left);
}

// A team's letter badge, shown in four-player rooms.
GameObject* TeamBadge(GameObject* card, const std::string& name, const std::string& textId, glm::vec2 position) {
    // The text is a child of the badge, so switching the returned object on or off takes both
    // together.
    engine::Image* badge = Widgets::MakePanel(card, name, LobbyLook::GOLD, {170, 48});
    badge->Transform().anchoredPosition = position;
    menu::Label(&badge->GetGameObject(), "Text", textId, 28, {160, 44}, {0, 0}, LobbyLook::PANEL);
    return &badge->GetGameObject();
}

// A setting button whose two-line caption the view writes.
engine::Text* SettingButton(GameObject* parent, const std::string& name, float y, float height, std::function<void()> onClick) {
    // The button is made with an empty caption, and its child named "Text" is looked up below to
    // be styled and returned. That child name is a precondition here; the lookup is not checked
    // for null.
    engine::Button* button = Widgets::MakeButton(parent, name, "", {580, height}, std::move(onClick));
    button->Transform().anchoredPosition = {0, y};
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->color = LobbyLook::CARD;
    auto* text = button->GetGameObject().FindChild("Text")->GetComponent<engine::Text>();
    text->fontSize = 34;
    text->color = LobbyLook::CREAM;
    return text;
}

// A picker on a card of its own over the shade, with a close button.
template <typename Picker>
Picker* PickerPopup(GameObject* parent, const std::string& name, glm::vec2 cardSize, PrebattleView* view,
                    Picker* (*row)(GameObject*, float, glm::vec2)) {
    // The root spans the panel and is the object the picker hides, so the frame, the card, the row
    // and the close button disappear together. It starts inactive.
    GameObject* root = GameObject::Create(name, parent);
    root->Transform().Stretch();
    GameObject* card = DialogCard(root, cardSize);
    Picker* picker = row(card, -10, {320, 260});
    picker->SetObjectToHide(root);
    // Closing goes through the view instead of hiding the root here, so both pickers share one
    // handler. The view is captured as a plain pointer; it sits on an ancestor of this button.
    engine::Button* close = Widgets::MakeButton(card, "Close", "X", {84, 84}, [view] { view->OnOptionsCloseClicked(); });
    // On a 1000 by 480 card this gives {440, 180}; the 84 wide button then keeps 18 from the top
    // and right edges.
    close->Transform().anchoredPosition = {cardSize.x / 2 - 60, cardSize.y / 2 - 60};
    root->SetActive(false);
    return picker;
}

// The two team zones, 530 wide, span -875 to -345 and -335 to 195, so 10 lies between them. The
// room zone below them reaches up to 15 + 85 = 100, and its caption ends at 162, under the team
// zones' lower edge at 170. Moving one zone means checking these sums again.
void Zones(GameObject* card, PrebattleView* view) {
    glm::vec2 yours{-610, 255}, rivals{-70, 255}, room{LEFT_X, 15};
    ZoneCaption(card, "YourTeamTitle", "ID_PREBATTLE_YOUR_TEAM", yours, 530);
    ZoneCaption(card, "RivalTeamTitle", "ID_PREBATTLE_RIVAL_TEAM", rivals, 530);
    ZoneCaption(card, "InRoomTitle", "ID_PREBATTLE_IN_ROOM", room, 1070);
    // The order of the badges matters to code that reads them by index: 0 is beside your team's
    // caption, 1 beside the rivals'. Each sits 170 right of its zone's middle, at the right end of
    // the caption.
    view->teamLables.emplace_back(TeamBadge(card, "TeamA", "ID_PREBATTLE_TEAM_A", yours + glm::vec2(170, ZONE_HEIGHT / 2 + 34)));
    view->teamLables.emplace_back(TeamBadge(card, "TeamB", "ID_PREBATTLE_TEAM_B", rivals + glm::vec2(170, ZONE_HEIGHT / 2 + 34)));
    for (const auto& badge : view->teamLables) badge->SetActive(false);

    view->yourZone = engine::Ptr<Common::GUI::DropZone>(Zone(card, "YourZone", yours, 2, 2));
    view->revealZone = engine::Ptr<Common::GUI::DropZone>(Zone(card, "RivalZone", rivals, 2, 2));
    Common::GUI::DropZone* inRoom = Zone(card, "PlayersInRoom", room, CARDS, CARDS);
    view->playerInRoom = engine::Ptr<Common::GUI::DropZone>(inRoom);
    // The team roots are the zones' own objects. Switching one off takes the cards inside it
    // along, but not the caption or badge, which are children of the card.
    view->youTeamRoot = engine::Ptr<GameObject>(&view->yourZone->GetGameObject());
    view->rivalTeamRoot = engine::Ptr<GameObject>(&view->revealZone->GetGameObject());
    // Every card starts among the players in the room: that zone is the cards' home.
    for (int i = 0; i < CARDS; ++i) {
        Tessary::UI::UserView* user = PlayerCard(&inRoom->GetGameObject(), "Player" + std::to_string(i), CARD_SIZE, true);
        // Each card exists from the start but stays inactive, so an empty place shows nothing. The
        // index in `userViewers` matches the number in the object's name.
        user->GetGameObject().SetActive(false);
        view->userViewers.emplace_back(user);
    }
}

void RoomInfo(GameObject* card, PrebattleView* view) {
    menu::Label(card, "RoomNameTitle", "ID_PREBATTLE_ROOM_NAME", 30, {1070, 48}, {LEFT_X, -110}, LobbyLook::CREAM,
                TextAlignment::Left);
    engine::InputField* name = Widgets::MakeInputField(card, "RoomName", menu::TextOf("ID_PREBATTLE_ROOM_NAME"), {1070, 76});
    name->Transform().anchoredPosition = {LEFT_X, -175};
    name->characterLimit = 64;
    // The placeholder gets its text once when the field is made. The added component holds the
    // text id as well, so the placeholder can follow a change of language; if the child is not
    // found, the first text simply remains.
    if (GameObject* placeholder = name->GetGameObject().FindChild("Text Area/Placeholder")) {
        auto* localized = placeholder->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = "ID_PREBATTLE_ROOM_NAME";
        localized->text = engine::Ptr<engine::Text>(placeholder->GetComponent<engine::Text>());
    }
    view->roomName = engine::Ptr<engine::InputField>(name);
    menu::Label(card, "PasswordTitle", "ID_PREBATTLE_PASSWORD", 30, {1070, 48}, {LEFT_X, -255}, LobbyLook::CREAM,
                TextAlignment::Left);
    // The password spans -875 to -635 and the new-password button -275 to 55. The space between
    // them is for the copy button, which WaitingRoomPanel adds later so that it lies over the
    // input blocker.
    view->gamePassword = engine::Ptr<engine::Text>(
        menu::Caption(card, "Password", 46, {240, 76}, {-755, -320}, LobbyLook::GOLD, TextAlignment::Left));
    menu::TextButton(card, "NewPassword", "ID_PREBATTLE_NEW_PASSWORD", {330, 76}, {-110, -320}, [view] { view->OnRegenClicked(); },
                     engine::Color::Bytes(230, 230, 230));
}

// Editors must have run before this: the last line writes the rules button's caption into
// `view->specialRulesView`, which Editors sets.
void Settings(GameObject* card, PrebattleView* view, Tessary::Gameplay::Prototype* table) {
    // Positions of the rows are relative to this node, whose middle is 20 below the card's: a row
    // at 370 lies at 350 on the card. The four upper rows are 104 high and 115 apart, so 11 lies
    // between them, and the taller rules row keeps the same gap.
    GameObject* settings = menu::Node(card, "Settings", {620, 900}, {RIGHT_X, -20});
    // One canvas group covers every button below this node, so the view can change them all
    // together. The start button is a child of the card and stays outside the group.
    view->blockedItems = engine::Ptr<engine::CanvasGroup>(settings->AddComponent<engine::CanvasGroup>());
    view->gameTypeButtonText = engine::Ptr<engine::Text>(SettingButton(settings, "GameType", 370, 104, [view] { view->OnGameTypeButtonClicked(); }));
    view->playersAmountButtonText =
        engine::Ptr<engine::Text>(SettingButton(settings, "Players", 255, 104, [view] { view->OnPlayersAmountButtonClicked(); }));
    view->betAmountButtonText = engine::Ptr<engine::Text>(SettingButton(settings, "Bet", 140, 104, [view] { view->OnBetAmountButtonClicked(); }));
    view->actionTimeButtonText =
        engine::Ptr<engine::Text>(SettingButton(settings, "MoveTime", 25, 104, [view] { view->OnActionTimeButtonClicked(); }));
    // This button shows the shade itself before it calls the view. The shade is read from the view
    // at the moment of the click, not when the button is built.
    engine::Text* rules = SettingButton(settings, "Rules", -100, 124, [view] {
        if (view->optionsFadeImage) view->optionsFadeImage->SetActive(true);
        view->OnSpecialRulesButtonClicked();
    });
    // These two call the table, not the view. Each is 284 wide at 148 from the middle, so the pair
    // spans the same 580 as the rows above, with 12 between them.
    menu::TextButton(settings, "HandOver", "ID_PREBATTLE_HAND_OVER", {284, 84}, {-148, -225},
                     [table] { table->OnManagerAssignButtonClicked(); }, engine::Color::Bytes(230, 230, 230));
    menu::TextButton(settings, "Kick", "ID_PREBATTLE_KICK", {284, 84}, {148, -225}, [table] { table->OnRemovePlayerButtonClicked(); },
                     engine::Color::Bytes(230, 230, 230));
    view->confirmButton = engine::Ptr<engine::Button>(
        menu::TextButton(card, "Start", "ID_PREBATTLE_START", {580, 110}, {RIGHT_X, -390}, [view] { view->OnConfirmButtonClicked(); },
                         engine::Color::Bytes(110, 200, 110)));
    // The rules button's caption belongs to the rules editor, which writes the count of rules on.
    view->specialRulesView->buttonInfo = engine::Ptr<engine::Text>(rules);
}

// Everything here is a child of the panel, beside the card and made after it, so it lies over the
// card. The shade comes first so that the pickers and editors lie over the shade in turn.
void Editors(GameObject* panel, PrebattleView* view) {
    engine::Image* fade = Widgets::MakeImage(panel, "OptionsFade", "", {0, 0}, LobbyLook::SHADE);
    fade->Transform().Stretch();
    fade->GetGameObject().SetActive(false);
    view->optionsFadeImage = engine::Ptr<GameObject>(&fade->GetGameObject());
    // The picker's type is deduced from the row function, so that function must take exactly a
    // parent, a height and a size and return a pointer to the picker.
    view->gameTypeOptionsView = engine::Ptr<Tessary::UI::GameTypeOptionsView>(
        PickerPopup(panel, "GameTypePicker", {1000, 480}, view, &menu::GameTypeRow));
    view->playersAmountOptionsView = engine::Ptr<Tessary::UI::PlayersOptionsView>(
        PickerPopup(panel, "PlayersPicker", {1500, 480}, view, &menu::PlayersRow));
    view->betAmountView = engine::Ptr<BetAmountView>(BetPanel(panel));
    view->actionTimeView = engine::Ptr<ActionTimeView>(ActionTimePanel(panel));
    Tessary::UI::SpecialRulesView* rules = SpecialRulesPanel(panel);
    view->specialRulesView = engine::Ptr<Tessary::UI::SpecialRulesView>(rules);
    // The close button needs the rules panel to have a child named "Card"; renaming that child
    // breaks this lookup.
    GameObject* rulesCard = rules->GetGameObject().FindChild("Card");
    menu::TextButton(rulesCard, "Close", "ID_CLOSE", {400, 100}, {0, -220}, [view] { view->OnSpecialRulesClosed(); });
}

}  // namespace

// The view is made first because the buttons capture it and the helpers fill its fields. What is
// shown and hidden is the child "Panel", with the shade, the card and the editors under it.
PrebattleView* WaitingRoomPanel(GameObject* parent, Tessary::Gameplay::Prototype* table,
                                Tessary::UI::Popups::WarningPopup::WarningPopupView* warning) {
    // The view's own object stays active, so its watch of the seating runs while the panel is hidden.
    GameObject* holder = GameObject::Create("WaitingRoom", parent);
    holder->Transform().Stretch();
    auto* view = holder->AddComponent<PrebattleView>();
    // The panel is switched off by hand at the end, once everything is built, so the view need not
    // hide it on awake.
    view->SetHideOnAwake(false);
    view->prototype = engine::Ptr<Tessary::Gameplay::Prototype>(table);
    view->warningPopupView = engine::Ptr<Tessary::UI::Popups::WarningPopup::WarningPopupView>(warning);

    GameObject* panel = GameObject::Create("Panel", holder);
    view->SetObjectToHide(panel);
    GameObject* card = ModalCard(panel, PANEL_SIZE);
    float top = PANEL_SIZE.y / 2;
    menu::Label(card, "Title", "ID_PREBATTLE_TITLE", 52, {700, 76}, {0, top - 55}, LobbyLook::GOLD);
    view->roomManagerText = engine::Ptr<engine::Text>(
        menu::Caption(card, "RoomManager", 30, {520, 60}, {-620, top - 55}, LobbyLook::CREAM, TextAlignment::Left));

    // The editors open over the card, on the room's shade.
    Editors(panel, view);
    // The zones, the room's information and the settings must be built before the input blocker
    // below, since later children lie over earlier ones.
    Zones(card, view);
    RoomInfo(card, view);
    Settings(card, view, table);

    // For everybody but the manager: over the zones and the settings, under the buttons that
    // anybody may use.
    engine::Image* blocker = Widgets::MakeImage(card, "InputBlocker", "", {PANEL_SIZE.x, PANEL_SIZE.y - 110}, engine::Color::Clear());
    // The blocker is 1040 - 110 = 930 high and moved down by 55, so it covers -520 to 410 and
    // leaves the top strip with the title and the close button free.
    blocker->Transform().anchoredPosition = {0, -55};
    view->inputBlocker = engine::Ptr<GameObject>(&blocker->GetGameObject());
    // This button lies within the blocker's area and works for everybody only because it is made
    // after the blocker.
    menu::TextButton(card, "Copy", "ID_PREBATTLE_COPY", {280, 76}, {-450, -320}, [view] { view->OnCopyButtonClicked(); });
    engine::Button* close = Widgets::MakeButton(card, "Close", "X", {84, 84}, [view] { view->OnCloseButtonClicked(); });
    close->Transform().anchoredPosition = {PANEL_SIZE.x / 2 - 60, top - 55};

    panel->SetActive(false);
    return view;
}

// Anchored to the upper-left corner of the parent, so the tip keeps its distance from that corner
// at any screen size. It starts hidden, and the caller switches the returned object.
GameObject* WaitingRoomTips(GameObject* parent) {
    engine::Image* tips = Widgets::MakePanel(parent, "WaitingRoomTips", engine::Color::Bytes(16, 50, 38, 230), {430, 96});
    tips->Transform().Place({0.0f, 1.0f}, {430, 96}, {235, -150});
    // Neither the tip nor its text takes pointer rays, so touches pass through to the table
    // beneath.
    tips->raycastTarget = false;
    engine::Text* text = menu::Label(&tips->GetGameObject(), "Text", "ID_PREBATTLE_TIPS", 26, {410, 92}, {0, 0});
    text->raycastTarget = false;
    tips->GetGameObject().SetActive(false);
    return &tips->GetGameObject();
}

}  // namespace scenes::table

/*
 * Builds the rows in which the player picks a game, a number of players or a table. A shared
 * template makes the frame of a row, with its header and arrows, and each builder then fills the
 * picker's list of data and its list of slot widgets. The two lists are separate: data says what
 * can be chosen, slots are the fixed places where entries appear, and their counts may differ.
 * Slots and arrows are made without listeners and handed to the picker. The table row holds two
 * such pickers under one chooser.
 */
#include "scenes/menu/PickerRows.h"

#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "ui/lobby/LobbySprites.h"

#include <vector>

namespace scenes::menu {

using engine::GameObject;
using engine::Sprites;
using engine::Widgets;
using Tessary::Gameplay::GameTypes;
using Tessary::UI::LobbySprites;
using Tessary::UI::PlayersAmount;

namespace {

constexpr float ROW_WIDTH = 1700.0f;
constexpr float HEADER_FONT = 40.0f;

// The x of slot `index` of `count` slots `pitch` apart, centred.
float SlotX(int index, int count, float pitch) { return (index - (count - 1) / 2.0f) * pitch; }

// A row object with its header above the slots and the two arrows beside them.
template <typename Picker>
Picker* Row(GameObject* parent, const std::string& name, const std::string& headerId, float y, float height,
            float slotsWidth) {
    // `height` must be the slot height plus 56 for the header. With cards of 208 it is 264: the
    // header fills 132 down to 76, and the slots, centred at -28, fill 76 down to -132, so they
    // meet exactly.
    GameObject* row = Node(parent, name, {ROW_WIDTH, height}, {0, y});
    auto* picker = row->AddComponent<Picker>();
    // The picker gets the text id, not a translation, and the header caption is created empty.
    picker->Label = headerId;
    picker->HeaderText = engine::Ptr<engine::Text>(
        Caption(row, "Header", HEADER_FONT, {ROW_WIDTH, 56}, {0, height / 2 - 28}, LobbyLook::GOLD));
    // An arrow is 96 wide, so 48 of the 58 is half the arrow and 10 is the gap to the slots' span.
    // For two game cards with a pitch of 316, the arrows stand at 316 + 58 = 374 on either side.
    float arrowX = slotsWidth / 2 + 58;
    float slotsY = -28;
    picker->LeftArrow = engine::Ptr<engine::Button>(ArrowButton(row, "LeftArrow", false, {-arrowX, slotsY}));
    picker->RightArrow = engine::Ptr<engine::Button>(ArrowButton(row, "RightArrow", true, {arrowX, slotsY}));
    return picker;
}

// A slot button whose image is the entry's card, its name in the card's bottom band.
template <typename Option>
Option CardSlot(GameObject* row, int index, glm::vec2 position, glm::vec2 size) {
    // The image starts without a sprite because a slot isn't tied to one entry; the card picture
    // comes from the picker's data.
    engine::Image* image = Widgets::MakeImage(row, "Option" + std::to_string(index), "", size);
    image->Transform().anchoredPosition = position;
    auto* button = image->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    // The band is a share of the card's height, so the label keeps its place when the card size
    // changes. The text is half as high as the band.
    float band = size.y * LobbySprites::CARD_BAND;
    engine::Text* label = Widgets::MakeText(&image->GetGameObject(), "Label", "", band * 0.5f, {0, 0}, LobbyLook::CREAM);
    // The label is anchored along the card's bottom edge: 10 in from the left and right sides,
    // from 4 above the edge to the top of the band.
    label->Transform().SetAnchors({0, 0}, {1, 0}, {10, 4}, {-10, band});
    Option option;
    option.OptionButton = engine::Ptr<engine::Button>(button);
    option.LabelText = engine::Ptr<engine::Text>(label);
    return option;
}

// A table card: its name across the top, its coins on the left, the bet, the players and the
// Play button on the right.
Tessary::UI::Options::TableOption TableSlot(GameObject* row, int index, glm::vec2 position) {
    // The width goes with the pitch of 510 used for table rows, leaving 30 between neighbouring
    // cards; the height of 260 is repeated in the row's height there.
    glm::vec2 size{480, 260};
    engine::Image* card = Widgets::MakePanel(row, "Table" + std::to_string(index), LobbyLook::CARD, size);
    card->Transform().anchoredPosition = position;
    GameObject* root = &card->GetGameObject();
    engine::Image* icon = Widgets::MakeImage(root, "Icon", "", {176, 132});
    icon->Transform().anchoredPosition = {-138, -22};
    icon->raycastTarget = false;
    Tessary::UI::Options::TableOption option;
    // The option keeps the whole card as its root, so a slot can be handled as one object along
    // with its texts and button.
    option.ButtonRoot = engine::Ptr<GameObject>(root);
    option.Icon = engine::Ptr<engine::Image>(icon);
    option.LabelText = engine::Ptr<engine::Text>(Caption(root, "Name", 36, {450, 50}, {0, 94}, LobbyLook::GOLD));
    option.BetAmountText = engine::Ptr<engine::Text>(Caption(root, "Bet", 26, {290, 38}, {86, 40}));
    option.PlayersAmountText = engine::Ptr<engine::Text>(Caption(root, "Players", 26, {290, 38}, {86, 2}));
    // No listener is passed, since the table behind this slot isn't known here; the option carries
    // the button to the picker.
    option.Button = engine::Ptr<engine::Button>(TextButton(root, "Play", "ID_PLAY", {230, 68}, {86, -74}, nullptr));
    return option;
}

}  // namespace

Tessary::UI::GameTypeOptionsView* GameTypeRow(GameObject* parent, float y, glm::vec2 cardSize) {
    // Registration has to come before the Sprites::Get calls below, which look the pictures up by
    // name. Each row builder does it for itself, so the rows can be built in any order or alone.
    LobbySprites::Register();
    float pitch = cardSize.x + 60;
    auto* picker = Row<Tessary::UI::GameTypeOptionsView>(parent, "GameTypeOptions", "ID_CHOOSE_GAME_TYPE", y,
                                                         cardSize.y + 56, pitch * 2);
    // The order of the data is the order of the choices. Two entries meet two slots here, so both
    // games fit at once.
    picker->Datas = {{GameTypes::DOMINO101, Sprites::Get("Lobby_GameType_101"), "ID_GAME_TYPE_101"},
                     {GameTypes::TELEPHONE, Sprites::Get("Lobby_GameType_Telephone"), "ID_GAME_TYPE_TELEPHONE"}};
    GameObject* row = &picker->GetGameObject();
    // With cards 256 wide the pitch is 316, and SlotX puts the two slots at -158 and 158.
    for (int i = 0; i < 2; ++i)
        picker->Options.push_back(
            CardSlot<Tessary::UI::GameTypeOption>(row, i, {SlotX(i, 2, pitch), -28}, cardSize));
    return picker;
}

Tessary::UI::PlayersOptionsView* PlayersRow(GameObject* parent, float y, glm::vec2 cardSize) {
    LobbySprites::Register();
    // The gap is 50 rather than 60. Cards of 256 give a pitch of 306 and slots at -306, 0 and 306,
    // the odd count placing one in the centre.
    float pitch = cardSize.x + 50;
    auto* picker = Row<Tessary::UI::PlayersOptionsView>(parent, "PlayersOptions", "ID_CHOOSE_PLAYERS", y,
                                                        cardSize.y + 56, pitch * 3);
    picker->Datas = {{PlayersAmount::TwoPlayers, Sprites::Get(LobbySprites::PlayersCard(2)), "ID_TWO_PLAYERS"},
                     {PlayersAmount::ThreePlayers, Sprites::Get(LobbySprites::PlayersCard(3)), "ID_THREE_PLAYERS"},
                     {PlayersAmount::FourPlayers, Sprites::Get(LobbySprites::PlayersCard(4)), "ID_FOUR_PLAYERS"}};
    GameObject* row = &picker->GetGameObject();
    for (int i = 0; i < 3; ++i)
        picker->Options.push_back(CardSlot<Tessary::UI::PlayersOption>(row, i, {SlotX(i, 3, pitch), -28}, cardSize));
    return picker;
}

Tessary::UI::ChooseTableView* TablesRow(GameObject* parent, float y) {
    LobbySprites::Register();
    const float height = 260 + 56, pitch = 510;
    // The chooser's object has the same size as the rows inside it, and both rows are placed at
    // its centre. They occupy the same space, so only one of them can be shown at a time without
    // overlap.
    GameObject* chooserObject = Node(parent, "ChooseTable", {ROW_WIDTH, height}, {0, y});
    auto* chooser = chooserObject->AddComponent<Tessary::UI::ChooseTableView>();

    auto* coins = Row<Tessary::UI::CoinsTableOptionsView>(chooserObject, "CoinsTables", "ID_CHOOSE_TABLE", 0, height,
                                                          pitch * 3);
    // Drawn by the chooser, never shown on its own: it keeps the visibility the scene gives it.
    coins->SetHideOnAwake(false);
    // Four tables share three slots, so one is always out of view and the arrows are needed to
    // reach it.
    coins->Datas = {{Sprites::Get(LobbySprites::TableIcon(1)), "ID_TABLE_BEGINNERS", 100, 10, 50},
                    {Sprites::Get(LobbySprites::TableIcon(2)), "ID_TABLE_AMATEURS", 500, 5, 30},
                    {Sprites::Get(LobbySprites::TableIcon(3)), "ID_TABLE_PROFESSIONALS", 1000, 3, 20},
                    {Sprites::Get(LobbySprites::TableIcon(4)), "ID_TABLE_MASTERS", 5000, 1, 10}};
    for (int i = 0; i < 3; ++i)
        coins->Options.push_back(TableSlot(&coins->GetGameObject(), i, {SlotX(i, 3, pitch), -28}));

    auto* cash = Row<Tessary::UI::CashTableOptionsView>(chooserObject, "CashTables", "ID_CHOOSE_TABLE", 0, height,
                                                        pitch * 3);
    // There are two entries for three slots, so a slot is left without a table.
    cash->Datas = {{Sprites::Get(LobbySprites::TableIcon(1)), "ID_TABLE_BEGINNERS", 1, 10, 50},
                   {Sprites::Get(LobbySprites::TableIcon(2)), "ID_TABLE_AMATEURS", 5, 5, 30}};
    for (int i = 0; i < 3; ++i) cash->Options.push_back(TableSlot(&cash->GetGameObject(), i, {SlotX(i, 3, pitch), -28}));

    // Both pickers are handed over once their data and slots are filled, so the chooser never
    // holds a half-built row.
    chooser->coinsTableOptionsView = engine::Ptr<Tessary::UI::CoinsTableOptionsView>(coins);
    chooser->cashTableOptionsView = engine::Ptr<Tessary::UI::CashTableOptionsView>(cash);
    return chooser;
}

}  // namespace scenes::menu

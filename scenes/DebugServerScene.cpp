/*
 * Builds a screen on which a developer picks the game server: a card with a title band, three
 * labelled rows, a hint and a start button. The address and port fields start with GoConnector's
 * present values. The fields are then handed to a DebugServer component on the canvas, whose
 * handler runs when the button is clicked. Small helpers place the rows and fields, and attach
 * text ids for translation.
 */
#include "scenes/DebugServerScene.h"

#include "application/developer/DebugServer.h"
#include "application/localization/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "server/link/GoConnector.h"


namespace scenes {
namespace {

using engine::Color;
using engine::Widgets;

// A text that shows the translation of `id` (the built-in table's until start-up loads the texts).
engine::Text* Localized(engine::Text* text, const std::string& id) {
    // The component sits on the text's own object; the text is returned so that calls can be
    // chained.
    auto* localized = text->GetGameObject().AddComponent<Tessary::Localization::LocalizedText>();
    localized->textId = id;
    localized->Init(text);
    return text;
}

// Sizes shared by the rows and the card. A row is 330 + 600 + 40 = 970 wide, which leaves 65 free
// on each side of the 1100 wide card.
constexpr float kCardWidth = 1100;
constexpr float kCardHeight = 840;
constexpr float kLabelWidth = 330;
constexpr float kFieldWidth = 600;
constexpr float kRowHeight = 96;
const Color kInk = Color::Bytes(40, 40, 40);

// One row of the card: a label on the left, the field's place on the right; returns the row.
engine::GameObject* Row(engine::GameObject* card, const std::string& name, const std::string& labelId,
                        const std::string& label, float y) {
    auto* row = engine::GameObject::Create(name, card);
    // Anchored to the middle of the card's top edge, so a negative `y` moves the row down. The
    // extra 40 is the gap between label and field.
    row->Transform().Place({0.5f, 1.0f}, {kLabelWidth + kFieldWidth + 40, kRowHeight}, {0, y});
    auto* text = Localized(
        Widgets::MakeText(row, "Label", label, 40, {kLabelWidth, kRowHeight}, kInk, engine::TextAlignment::Left), labelId);
    // The offset is to the label's centre: half its width, 165, puts its left edge on the row's
    // left edge.
    text->Transform().Place({0.0f, 0.5f}, {kLabelWidth, kRowHeight}, {kLabelWidth / 2, 0});
    return row;
}

// Aligns a widget with the row's right edge by moving its centre half its width, 300, to the left.
// As a template it returns the widget's own type, so input fields and the dropdown share it.
template <typename W>
W* PlaceField(W* widget) {
    widget->Transform().Place({1.0f, 0.5f}, {kFieldWidth, 84}, {-kFieldWidth / 2, 0});
    return widget;
}

// A click selects the whole entry, so a new address is typed over the old one.
engine::InputField* SelectingAll(engine::InputField* field) {
    field->onFocusSelectAll = true;
    return field;
}

}  // namespace

void BuildDebugServerScene(engine::Scene&) {
    auto* canvas = Widgets::MakeCanvas("DebugServerCanvas", 0);
    Widgets::MakeImage(canvas, "Background", "Table_1", {0, 0})->Transform().Stretch();

    auto* card = &Widgets::MakePanel(canvas, "Card", Color::Bytes(246, 240, 226), {kCardWidth, kCardHeight})
                      ->GetGameObject();
    auto* band = Widgets::MakeImage(card, "TitleBand", "", {kCardWidth, 130}, Color::Bytes(30, 92, 62));
    // Half the band's height of 130 puts its top edge level with the card's.
    band->Transform().Place({0.5f, 1.0f}, {kCardWidth, 130}, {0, -65});
    Localized(Widgets::MakeText(card, "Title", "Game server", 56, {kCardWidth - 100, 120}), "ID_DEV_SERVER_TITLE")
        ->Transform()
        .Place({0.5f, 1.0f}, {kCardWidth - 100, 120}, {0, -65});

    // The rows are 115 apart (-215, -330, -445); at a height of 96 that leaves 19 between them.
    // Another row would need the hint and button below to make room.
    auto* addressRow = Row(card, "AddressRow", "ID_DEV_SERVER_ADDRESS", "Address", -215);
    auto* ip = SelectingAll(PlaceField(Widgets::MakeInputField(addressRow, "DevelopmentIp", "host:port", {kFieldWidth, 84})));
    ip->SetText(Tessary::Server::GoConnector::IP());
    auto* portRow = Row(card, "PortRow", "ID_DEV_SERVER_PORT", "TCP port", -330);
    auto* port = SelectingAll(PlaceField(Widgets::MakeInputField(portRow, "DevelopmentPort", "5000", {kFieldWidth, 84})));
    port->SetText(Tessary::Server::GoConnector::PORT());
    auto* transportRow = Row(card, "TransportRow", "ID_DEV_SERVER_TRANSPORT", "Transport", -445);
    auto* protocol = PlaceField(Widgets::MakeDropdown(transportRow, "DevelopmentProtocol", {}, {kFieldWidth, 84}));

    auto* hint = Localized(
        Widgets::MakeText(card, "Hint", "The address is also the host of the sign-in calls; the port is used by TCP only.",
                          30, {kCardWidth - 140, 90}, Color::Bytes(90, 90, 90)),
        "ID_DEV_SERVER_HINT");
    hint->Transform().Place({0.5f, 0.0f}, {kCardWidth - 140, 90}, {0, 250});

    // The picker works on the widgets built above, so they must exist before it is wired up.
    auto* picker = canvas->AddComponent<Tessary::Application::DebugServer>();
    picker->developmentIp = ip;
    picker->developmentPort = port;
    picker->developmentProtocol = protocol;

    auto* start = Widgets::MakeButton(card, "StartButton", "Start", {460, 120});
    // The button's caption is a child named "Text"; if it is not found, the button keeps its plain
    // "Start".
    if (auto* label = start->GetGameObject().FindChild("Text"))
        if (auto* text = label->GetComponent<engine::Text>()) Localized(text, "ID_DEV_SERVER_START");
    start->Transform().Place({0.5f, 0.0f}, {460, 120}, {0, 100});
    start->OnClick.Add(picker, &Tessary::Application::DebugServer::OnDevelopmentServer);
}

}  // namespace scenes

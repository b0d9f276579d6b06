#include "scenes/DebugServerScene.h"

#include "application/developer/DebugServer.h"
#include "application/localization/LocalizationManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "server/link/GoConnector.h"

#include <memory>

namespace scenes {
namespace {

using engine::Color;
using engine::Widgets;
using Tessary::Localization::LocalizationManager;

// The picker runs before start-up has loaded the texts: it reads the built-in table in the stored
// language unless a manager is registered already.
class PickerTexts {
public:
    PickerTexts() : manager(LocalizationManager::Registered()) {
        if (!manager) manager = std::make_shared<LocalizationManager>();
    }
    std::string operator()(const std::string& id, const std::string& fallback) const {
        auto text = manager->GetTranslate(id);
        return text && !text->empty() ? *text : fallback;
    }

private:
    std::shared_ptr<LocalizationManager> manager;
};

constexpr float kCardWidth = 1100;
constexpr float kCardHeight = 840;
constexpr float kLabelWidth = 330;
constexpr float kFieldWidth = 600;
constexpr float kRowHeight = 96;
const Color kInk = Color::Bytes(40, 40, 40);

// One row of the card: a label on the left, the field's place on the right; returns the row.
engine::GameObject* Row(engine::GameObject* card, const std::string& name, const std::string& label, float y) {
    auto* row = engine::GameObject::Create(name, card);
    row->Transform().Place({0.5f, 1.0f}, {kLabelWidth + kFieldWidth + 40, kRowHeight}, {0, y});
    auto* text = Widgets::MakeText(row, "Label", label, 40, {kLabelWidth, kRowHeight}, kInk, engine::TextAlignment::Left);
    text->Transform().Place({0.0f, 0.5f}, {kLabelWidth, kRowHeight}, {kLabelWidth / 2, 0});
    return row;
}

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
    PickerTexts texts;
    auto* canvas = Widgets::MakeCanvas("DebugServerCanvas", 0);
    Widgets::MakeImage(canvas, "Background", "Table_1", {0, 0})->Transform().Stretch();

    auto* card = &Widgets::MakePanel(canvas, "Card", Color::Bytes(246, 240, 226), {kCardWidth, kCardHeight})
                      ->GetGameObject();
    auto* band = Widgets::MakeImage(card, "TitleBand", "", {kCardWidth, 130}, Color::Bytes(30, 92, 62));
    band->Transform().Place({0.5f, 1.0f}, {kCardWidth, 130}, {0, -65});
    Widgets::MakeText(card, "Title", texts("ID_DEV_SERVER_TITLE", "Game server"), 56, {kCardWidth - 100, 120})
        ->Transform()
        .Place({0.5f, 1.0f}, {kCardWidth - 100, 120}, {0, -65});

    auto* ip = SelectingAll(PlaceField(Widgets::MakeInputField(Row(card, "AddressRow", texts("ID_DEV_SERVER_ADDRESS", "Address"), -215),
                                                  "DevelopmentIp", "host:port", {kFieldWidth, 84})));
    ip->SetText(Tessary::Server::GoConnector::IP());
    auto* port = SelectingAll(PlaceField(Widgets::MakeInputField(Row(card, "PortRow", texts("ID_DEV_SERVER_PORT", "TCP port"), -330),
                                                    "DevelopmentPort", "5000", {kFieldWidth, 84})));
    port->SetText(Tessary::Server::GoConnector::PORT());
    auto* protocol = PlaceField(Widgets::MakeDropdown(
        Row(card, "TransportRow", texts("ID_DEV_SERVER_TRANSPORT", "Transport"), -445), "DevelopmentProtocol", {},
        {kFieldWidth, 84}));

    auto* hint = Widgets::MakeText(card, "Hint",
                                   texts("ID_DEV_SERVER_HINT",
                                         "The address is also the host of the sign-in calls; the port is used by TCP only."),
                                   30, {kCardWidth - 140, 90}, Color::Bytes(90, 90, 90));
    hint->Transform().Place({0.5f, 0.0f}, {kCardWidth - 140, 90}, {0, 250});

    auto* picker = canvas->AddComponent<Tessary::Application::DebugServer>();
    picker->developmentIp = ip;
    picker->developmentPort = port;
    picker->developmentProtocol = protocol;

    auto* start = Widgets::MakeButton(card, "StartButton", texts("ID_DEV_SERVER_START", "Start"), {460, 120});
    start->Transform().Place({0.5f, 0.0f}, {460, 120}, {0, 100});
    start->OnClick.Add(picker, &Tessary::Application::DebugServer::OnDevelopmentServer);
}

}  // namespace scenes

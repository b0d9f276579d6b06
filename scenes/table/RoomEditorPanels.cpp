// The waiting room's bet, move-time and optional-rules editors.
#include "scenes/table/RoomEditorPanels.h"

#include "application/localization/LocalizedText.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/room/ActionTimeView.h"
#include "ui/table/room/BetAmountView.h"
#include "ui/table/room/SpecialRulesView.h"

namespace scenes::table {

using engine::GameObject;
using engine::TextAlignment;
using engine::Widgets;
using menu::LobbyLook;

namespace {

// The row layouts depend on this width. In a bet row the slider spans -320 to 320, between a title
// that ends at -370 and a value that starts at 360, so a wider slider soon runs into both.
constexpr float SLIDER_WIDTH = 640;

// The root fills its parent and carries the view, which hides and shows it as a whole; the visible
// card is a child of it.
GameObject* EditorRoot(GameObject* parent, const std::string& name) {
    GameObject* root = GameObject::Create(name, parent);
    root->Transform().Stretch();
    return root;
}

// Whole numbers only, so the value never rests between two steps. No range is passed here.
engine::Slider* ValueSlider(GameObject* card, const std::string& name, glm::vec2 position) {
    engine::Slider* slider = Widgets::MakeSlider(card, name, {SLIDER_WIDTH, 60});
    slider->SetWholeNumbers(true);
    slider->Transform().anchoredPosition = position;
    return slider;
}

// The entry of a number of the player's own, its placeholder in the language.
engine::InputField* CustomEntry(GameObject* card, const std::string& name, glm::vec2 position) {
    engine::InputField* field = Widgets::MakeInputField(card, name, menu::TextOf("ID_CUSTOM_VALUE"), {420, 72});
    field->Transform().anchoredPosition = position;
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // This caps the length, not the value: 99999999999 has eleven digits and is beyond a 32-bit
    // integer. The handler receives the typed text with no range check made here.
    field->characterLimit = 11;
    if (GameObject* placeholder = field->GetGameObject().FindChild("Text Area/Placeholder")) {
        // Keeps the placeholder tied to its text id, since the string passed at creation is only
        // the current language's.
        auto* localized = placeholder->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = "ID_CUSTOM_VALUE";
        localized->text = engine::Ptr<engine::Text>(placeholder->GetComponent<engine::Text>());
    }
    return field;
}

// Caption for one end of a slider. The default height suits the single action-time row; the bet
// rows pass their own, because their entry is placed below it.
engine::Text* EndLabel(GameObject* card, const std::string& name, glm::vec2 position, float height = 44) {
    return menu::Caption(card, name, 28, {220, height}, position, LobbyLook::CREAM);
}

// One row of the bet editor: its title, slider, value, ends and custom entry, from `y` down.
struct BetRow {
    // Plain pointers to widgets that belong to the card's object tree. The struct only carries
    // them to BetPanel, which stores them in the view.
    engine::Slider* slider;
    engine::Text* value;
    engine::Text* min;
    engine::Text* max;
    engine::InputField* entry;
};

// Stacks the row downwards from y, the slider's centre line. For the coins row, y 250 and
// endHeight 76: the slider's lower edge is at 220, the end captions are centred at 250 - 30 - 38 =
// 182 and reach down to 144, and the entry is centred at 250 - 70 - 76 = 104, so its top at 140
// clears them by 4.
BetRow MakeBetRow(GameObject* card, const std::string& name, const std::string& titleId, float y, float endHeight) {
    menu::Label(card, name + "Title", titleId, 36, {300, 56}, {-520, y}, LobbyLook::GOLD, TextAlignment::Left);
    BetRow row;
    row.slider = ValueSlider(card, name + "Slider", {0, y});
    row.value = menu::Caption(card, name + "Value", 48, {200, 70}, {460, y}, LobbyLook::GOLD);
    // The 30 is half the slider's height of 60. Subtracting half of endHeight as well makes the
    // caption's top edge touch the slider's lower edge whatever its height.
    row.min = EndLabel(card, name + "Min", {-SLIDER_WIDTH / 2, y - 30 - endHeight / 2}, endHeight);
    row.max = EndLabel(card, name + "Max", {SLIDER_WIDTH / 2, y - 30 - endHeight / 2}, endHeight);
    row.entry = CustomEntry(card, name + "Custom", {0, y - 70 - endHeight});
    return row;
}

}  // namespace

// Builds two rows of the same shape, coins and real money, and hands their widgets to the view.
// The view's pointers must all be filled before the panel is shown, so the root is hidden only as
// the last step and returned that way.
BetAmountView* BetPanel(GameObject* parent) {
    GameObject* root = EditorRoot(parent, "BetAmount");
    auto* view = root->AddComponent<BetAmountView>();
    view->SetObjectToHide(root);
    GameObject* card = DialogCard(root, {1400, 860});
    menu::Label(card, "Title", "ID_BET", 54, {1000, 80}, {0, 360}, LobbyLook::GOLD);
    // The coins bets: from a handful of coins up to a rich table's.
    view->coinsMinAmount = 10;
    // Limits are set here for the coins row alone; the real-money row gets none in this function.
    view->coinsMaxAmount = 5000;
    view->coinsStep = 50;
    BetRow coins = MakeBetRow(card, "Coins", "ID_SIMULATED_CURRENCY", 250, 76);
    view->coinsSlider = engine::Ptr<engine::Slider>(coins.slider);
    view->coinsTextValue = engine::Ptr<engine::Text>(coins.value);
    view->coinsMinValueText = engine::Ptr<engine::Text>(coins.min);
    view->coinsMaxValueText = engine::Ptr<engine::Text>(coins.max);
    view->coinsCustomInput = engine::Ptr<engine::InputField>(coins.entry);
    // Typed amounts reach the view when editing ends, not on each key, so a half-typed number
    // isn't taken as a bet.
    coins.entry->OnEndEdit.Add([view](const std::string& text) { view->OnCoinsCustomInput(text); });

    // The coins entry ends at 104 - 36 = 68 and this row's slider starts at -40 + 30 = -10, which
    // leaves the two rows apart. Raising y or the coins row's endHeight eats into that gap.
    BetRow real = MakeBetRow(card, "Real", "ID_REAL_MONEY", -40, 44);
    view->realSlider = engine::Ptr<engine::Slider>(real.slider);
    view->realTextValue = engine::Ptr<engine::Text>(real.value);
    view->realMinValueText = engine::Ptr<engine::Text>(real.min);
    view->realMaxValueText = engine::Ptr<engine::Text>(real.max);
    view->realCustomInput = engine::Ptr<engine::InputField>(real.entry);
    real.entry->OnEndEdit.Add([view](const std::string& text) { view->OnRealCustomInput(text); });

    // The view keeps the confirm button, unlike the close button, so it can reach it after the
    // panel is built.
    view->confirmButton = engine::Ptr<engine::Button>(
        menu::TextButton(card, "Confirm", "ID_CONFIRM", {400, 100}, {-230, -355}, [view] { view->OnConfirmClicked(); }));
    menu::TextButton(card, "Close", "ID_CLOSE", {400, 100}, {230, -355}, [view] { view->OnCloseButtonClicked(); },
                     engine::Color::Bytes(230, 230, 230));
    root->SetActive(false);
    return view;
}

// The same parts as a bet row, but laid out by hand for a single value. The slider, its end
// captions and the entry share the offset of -60, which leaves room for the value on the right.
ActionTimeView* ActionTimePanel(GameObject* parent) {
    GameObject* root = EditorRoot(parent, "ActionTime");
    auto* view = root->AddComponent<ActionTimeView>();
    view->SetObjectToHide(root);
    GameObject* card = DialogCard(root, {1300, 640});
    menu::Label(card, "Title", "ID_MOVE_TIME", 54, {1000, 80}, {0, 250}, LobbyLook::GOLD);
    engine::Slider* slider = ValueSlider(card, "Slider", {-60, 130});
    view->actionTimeSlider = engine::Ptr<engine::Slider>(slider);
    view->actionTimeTextValue = engine::Ptr<engine::Text>(menu::Caption(card, "Value", 56, {200, 80}, {400, 130}, LobbyLook::GOLD));
    // The captions are centred on the slider's ends: -60 - 320 = -380 here and -60 + 320 = 260 for
    // the maximum. Move all of them together with the slider.
    view->minValueText = engine::Ptr<engine::Text>(EndLabel(card, "Min", {-60 - SLIDER_WIDTH / 2, 70}));
    view->maxValueText = engine::Ptr<engine::Text>(EndLabel(card, "Max", {-60 + SLIDER_WIDTH / 2, 70}));
    engine::InputField* entry = CustomEntry(card, "Custom", {-60, -30});
    view->actionTimeCustomInput = engine::Ptr<engine::InputField>(entry);
    entry->OnEndEdit.Add([view](const std::string& text) { view->OnCustomInput(text); });
    menu::TextButton(card, "Confirm", "ID_CONFIRM", {400, 100}, {-230, -220}, [view] { view->OnConfirmClicked(); });
    menu::TextButton(card, "Close", "ID_CLOSE", {400, 100}, {230, -220}, [view] { view->OnCloseButtonClicked(); },
                     engine::Color::Bytes(230, 230, 230));
    root->SetActive(false);
    return view;
}

// Unlike the other two editors, this one adds no confirm or close button of its own; it gives the
// view three switches and leaves the rest to it.
Tessary::UI::SpecialRulesView* SpecialRulesPanel(GameObject* parent) {
    GameObject* root = EditorRoot(parent, "SpecialRules");
    auto* view = root->AddComponent<Tessary::UI::SpecialRulesView>();
    view->SetObjectToHide(root);
    GameObject* card = DialogCard(root, {1100, 660});
    menu::Label(card, "Title", "ID_SPECIAL_RULES_TITLE", 54, {1000, 80}, {0, 250}, LobbyLook::GOLD);
    // Makes one titled switch at height y and returns its handle. It captures the card by
    // reference, so it must not outlive this function.
    auto rule = [&](const std::string& name, const std::string& titleId, float y) {
        menu::Label(card, name + "Title", titleId, 40, {700, 64}, {-160, y}, LobbyLook::CREAM, TextAlignment::Left);
        // A switch: a press on its right half turns the rule on, on its left half off.
        engine::Slider* slider = Widgets::MakeSlider(card, name, {170, 70}, 0, 1, 0);
        // With a range of 0 to 1, whole numbers leave the slider just two positions, which is what
        // makes it a switch.
        slider->SetWholeNumbers(true);
        slider->Transform().anchoredPosition = {380, y};
        return engine::Ptr<engine::Slider>(slider);
    };
    view->hightlightingToggle = rule("Highlighting", "ID_RULE_HIGHLIGHTING", 130);
    view->sekaToggle = rule("Seka", "ID_RULE_SEKA", 30);
    view->whitewashToggle = rule("Whitewash", "ID_RULE_WHITEWASH", -70);
    root->SetActive(false);
    return view;
}

}  // namespace scenes::table

/*
 * Builds the support chat: a card with a message list, an input line and five on-screen keyboards,
 * returned as a view whose panel is closed. The keyboards share one input field. Their function
 * keys call either their own controller, to edit the text, or the chat view, to switch between
 * letters, digits and signs. The language chooser is made after the keyboards and then linked back
 * to the letter keyboards.
 */
#include "scenes/chat/SupportChatPanel.h"

#include "application/localization/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/SocialPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/lobby/chat/ChatView.h"
#include "ui/lobby/chat/keyboards/ChangeLanguageView.h"
#include "ui/lobby/chat/keyboards/KeyboardRowsController.h"
#include "ui/lobby/chat/keyboards/ScrollMoveHelper.h"

#include <array>
#include <functional>

namespace scenes::chat {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;
using Tessary::UI::KeyboardRowsController;

namespace {

constexpr glm::vec2 CARD_SIZE{1560, 1010};
constexpr glm::vec2 KEY_SIZE{96, 74};
constexpr float KEY_GAP = 10.0f;
// The distance between row centres: 74 for the key and 12 for the gap, 86 in all. A keyboard of
// four rows is therefore 344 high.
constexpr float ROW_STEP = KEY_SIZE.y + 12.0f;

// One keyboard's content, a string of characters per row. The longest rows have 12 characters,
// which take 12 * 96 + 11 * 10 = 1262 units and fit the 1400 of a row; a 14th key would not fit.
struct Layout {
    const char* name;
    int id;
    std::array<const char*, 3> rows;
};

// The three keyboard languages and the two keyboards of digits and signs.
const Layout LETTERS[] = {
    {"Keyboard_en", 0, {"qwertyuiop", "asdfghjkl", "zxcvbnm"}},
    {"Keyboard_ru", 1, {"йцукенгшщзхъ", "фывапролджэ", "ячсмитьбюё"}},
    {"Keyboard_uk", 2, {"йцукенгшщзхї", "фівапролджє", "ячсмитьбюґ"}},
};
// The ids of these two stay clear of 0 to 2, which the language chooser uses for the letter
// keyboards.
const Layout NUMERIC{"Keyboard_123", 100, {"1234567890", "-/:;()&@\"", ".,?!'"}};
const Layout SPECIAL{"Keyboard_signs", 101, {"[]{}#%^*+=", "_\\|~<>$\u20AC\u00A3", ".,?!'"}};

GameObject* Row(GameObject* keyboard, const std::string& name, float y) {
    GameObject* row = menu::Node(keyboard, name, {1400, KEY_SIZE.y}, {0, y});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = KEY_GAP;
    layout->childAlignment = engine::ChildAlignment::MiddleCenter;
    // The group only positions the keys. Each keeps the size it was made with, so the 560-wide
    // space bar can stand beside keys of 140, and short rows stay centred.
    layout->childControlWidth = layout->childControlHeight = false;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;
    return row;
}

engine::Button* FunctionKey(GameObject* row, const std::string& name, const std::string& label, float width,
                            std::function<void()> press) {
    engine::Button* key = Widgets::MakeButton(row, name, label, {width, KEY_SIZE.y}, std::move(press));
    // The grey tint sets the function keys apart from the character keys.
    if (auto* image = key->GetGameObject().GetComponent<engine::Image>()) image->color = engine::Color::Bytes(200, 200, 200);
    return key;
}

// The text follows the interface language.
void Localize(engine::Text* text, const std::string& textId) {
    auto* localized = text->GetGameObject().AddComponent<Tessary::Localization::LocalizedText>();
    localized->textId = textId;
    localized->text = engine::Ptr<engine::Text>(text);
}

engine::Button* SpaceKey(GameObject* row, KeyboardRowsController* keyboard);

// Wraps a member function as a button handler. It holds a handle instead of the bare pointer and
// looks it up at each press, so a press after the view is gone does nothing.
template <typename V>
std::function<void()> Call(V* view, void (V::*action)()) {
    engine::Ptr<V> handle(view);
    return [handle, action] {
        if (V* v = handle.Get()) (v->*action)();
    };
}

engine::Button* SpaceKey(GameObject* row, KeyboardRowsController* keyboard) {
    engine::Button* key = FunctionKey(row, "Space", menu::TextOf("ID_CHAT_SPACE"), 560,
                                      Call(keyboard, &KeyboardRowsController::AddSpace));
    // Relies on the button's label being a child named "Text"; the result is used unchecked, so a
    // different name there would crash here.
    Localize(key->GetGameObject().FindChild("Text")->GetComponent<engine::Text>(), "ID_CHAT_SPACE");
    return key;
}

// One keyboard: three rows of keys and a row of its function keys (`functions` adds them).
KeyboardRowsController* Keyboard(GameObject* area, const Layout& layout, engine::InputField* input,
                                 const std::function<void(GameObject*, KeyboardRowsController*)>& functions) {
    // Every keyboard is placed at the same spot in the area, so two of them shown together would
    // overlap.
    GameObject* object = menu::Node(area, layout.name, {1400, 4 * ROW_STEP});
    auto* keyboard = object->AddComponent<KeyboardRowsController>();
    keyboard->KeyboardId = layout.id;
    keyboard->_input = engine::Ptr<engine::InputField>(input);
    // No character keys are made here: the controller gets this template, and below it the
    // characters and the empty object of each row.
    keyboard->_charItemTemplate = table::ChatKey("Key", KEY_SIZE, 36, false);
    for (std::size_t i = 0; i < layout.rows.size(); ++i) {
        // Rows go from the top down around the keyboard's centre: y is 129, 43 and -43, and the
        // function keys take the fourth place at -129.
        GameObject* row = Row(object, "Row" + std::to_string(i + 1), 1.5f * ROW_STEP - static_cast<float>(i) * ROW_STEP);
        keyboard->_rows.push_back({layout.rows[i], engine::Ptr<GameObject>(row)});
    }
    functions(Row(object, "Functions", -1.5f * ROW_STEP), keyboard);
    object->SetActive(false);
    return keyboard;
}

Tessary::UI::ChangeLanguageView* LanguageChooser(GameObject* area) {
    engine::Image* panel = Widgets::MakePanel(area, "Languages", LobbyLook::CARD, {420, 110});
    panel->Transform().anchoredPosition = {-420, -20};
    GameObject* object = &panel->GetGameObject();
    auto* chooser = object->AddComponent<Tessary::UI::ChangeLanguageView>();
    const char* names[] = {"EN", "RU", "UK"};
    for (int i = 0; i < 3; ++i) {
        // The frame is the button's parent and 16 units larger each way, so 8 units of it show on
        // every side. It takes no touches itself.
        engine::Image* mark = Widgets::MakeImage(object, std::string("Mark") + names[i], "Frame", {124, 90}, engine::Color::White());
        mark->Transform().anchoredPosition = {-135.0f + 135.0f * static_cast<float>(i), 0};
        mark->raycastTarget = false;
        engine::Button* button = Widgets::MakeButton(&mark->GetGameObject(), names[i], names[i], {108, 74});
        // The last value is the language's number, which must match the `id` in LETTERS: EN 0, RU
        // 1, UK 2. Keep both lists in the same order.
        chooser->buttonHolders.push_back({engine::Ptr<engine::Button>(button), engine::Ptr<engine::Image>(mark), i});
    }
    object->SetActive(false);
    return chooser;
}

}  // namespace

Tessary::UI::ChatView* SupportChatPanel(GameObject* parent) {
    GameObject* root = GameObject::Create("SupportChat", parent);
    GameObject* card = table::ModalCard(root, CARD_SIZE);
    auto* view = root->AddComponent<Tessary::UI::ChatView>();
    view->SetObjectToHide(root);
    menu::Label(card, "Title", "ID_SUPPORT_CHAT", 50, {900, 64}, {0, CARD_SIZE.y / 2 - 50}, LobbyLook::GOLD);
    // `Hide` is named through the base class, so the type is given explicitly; deduction would
    // find `ChatView` from one argument and `PublicChatView` from the other and fail to compile.
    auto* close = Widgets::MakeButton(card, "Close", "\u2715", {76, 76}, Call<Tessary::UI::PublicChatView>(
                                                                              view, &Tessary::UI::PublicChatView::Hide));
    close->Transform().anchoredPosition = {CARD_SIZE.x / 2 - 56, CARD_SIZE.y / 2 - 56};

    engine::ScrollRect* list = Widgets::MakeScrollView(card, "Messages", {1440, 360});
    list->Transform().anchoredPosition = {0, 235};
    float lineWidth = 1440 - 24 - 32;
    // This is a real line already placed in the list, while `messageLine` below is the template
    // itself. Both use the same width, 1384.
    auto* first = GameObject::Instantiate(table::ChatLine(lineWidth), list->content.Get())->GetComponent<engine::Text>();
    view->messageTemplete = engine::Ptr<engine::Text>(first);
    view->messageLine = table::ChatLine(lineWidth);
    view->parent = engine::Ptr<GameObject>(list->content.Get());
    // The scrollbar is found by its child name and used unchecked, so this depends on the name the
    // scroll view gives it.
    view->scrollbar = engine::Ptr<engine::Scrollbar>(
        list->GetGameObject().FindChild("Scrollbar Vertical")->GetComponent<engine::Scrollbar>());
    view->scrollMoveHelper = engine::Ptr<Tessary::UI::ScrollMoveHelper>(
        list->viewport->AddComponent<Tessary::UI::ScrollMoveHelper>());

    engine::InputField* input = Widgets::MakeInputField(card, "Message", menu::TextOf("ID_CHAT_MESSAGE_HINT"), {1180, 84});
    // The field spans -720 to 460 and the send button 480 to 720, so together they line up with
    // the 1440-wide list above, with a gap of 20.
    input->Transform().anchoredPosition = {-130, 0};
    // The on-screen keyboards type here; the device's own stays away.
    input->hideDeviceKeyboard = true;
    Localize(input->GetGameObject().FindChild("Text Area/Placeholder")->GetComponent<engine::Text>(), "ID_CHAT_MESSAGE_HINT");
    view->currentMessage = engine::Ptr<engine::InputField>(input);
    menu::TextButton(card, "Send", "ID_CHAT_SEND", {240, 84}, {600, 0},
                     Call(view, &Tessary::UI::ChatView::OnSendButtonClicked));

    // Places the bottom of the area 40 units above the card's lower edge: -505 + 172 + 40 gives a
    // centre of -293.
    GameObject* area = menu::Node(card, "Keyboards", {1440, 4 * ROW_STEP}, {0, -CARD_SIZE.y / 2 + 2 * ROW_STEP + 40});
    Tessary::UI::ChangeLanguageView* chooser = nullptr;
    // Capturing by reference works because `Keyboard` runs this function before it returns; the
    // key handlers that live on carry their own handles.
    auto letterFunctions = [&](GameObject* row, KeyboardRowsController* keyboard) {
        FunctionKey(row, "Shift", "\u21E7", 140, Call(keyboard, &KeyboardRowsController::UpCasePressed));
        FunctionKey(row, "Numbers", "123", 140, Call(view, &Tessary::UI::ChatView::OnNumericPressed));
        FunctionKey(row, "Language", "\U0001F310", 120, Call(keyboard, &KeyboardRowsController::LanguagePressed));
        SpaceKey(row, keyboard);
        FunctionKey(row, "Backspace", "\u232B", 140, Call(keyboard, &KeyboardRowsController::RemoveLast));
    };
    auto signFunctions = [&](bool numeric) {
        // `numeric` is copied because it is a parameter of the outer function, which has already
        // returned when this one runs.
        return [&, numeric](GameObject* row, KeyboardRowsController* keyboard) {
            FunctionKey(row, "Letters", "ABC", 140, Call(view, &Tessary::UI::ChatView::OnAlphabeticPressed));
            // Each of the two sign keyboards offers the other one: digits lead to signs, and signs
            // lead back to digits.
            if (numeric) FunctionKey(row, "Signs", "#+=", 140, Call(view, &Tessary::UI::ChatView::OnSpecialPressed));
            else FunctionKey(row, "Numbers", "123", 140, Call(view, &Tessary::UI::ChatView::OnNumericPressed));
            SpaceKey(row, keyboard);
            FunctionKey(row, "Backspace", "\u232B", 140, Call(keyboard, &KeyboardRowsController::RemoveLast));
        };
    };
    // Added in the order of LETTERS, so a keyboard's index in the view equals its id.
    for (const Layout& layout : LETTERS)
        view->_keyboardControllers.emplace_back(Keyboard(area, layout, input, letterFunctions));
    view->_numericKeyboard = engine::Ptr<GameObject>(&Keyboard(area, NUMERIC, input, signFunctions(true))->GetGameObject());
    view->_specialKeyboard = engine::Ptr<GameObject>(&Keyboard(area, SPECIAL, input, signFunctions(false))->GetGameObject());
    // Made after all the keyboards so that it is drawn over them, which is why the link to it has
    // to be filled in afterwards. Only the letter keyboards have a language key, so only they get
    // it.
    chooser = LanguageChooser(area);
    for (const auto& keyboard : view->_keyboardControllers)
        keyboard->_languageView = engine::Ptr<Tessary::UI::ChangeLanguageView>(chooser);

    // The unread mark stays outside the panel: it is lit while the panel is closed.
    GameObject* unread = &Widgets::MakeImage(parent, "SupportChatIndicator", "Circle", {36, 36}, LobbyLook::DANGER)
                              ->GetGameObject();
    unread->Transform().Place({1.0f, 1.0f}, {36, 36}, {-40, -40});
    unread->SetActive(false);
    view->indicator = engine::Ptr<GameObject>(unread);
    root->SetActive(false);
    return view;
}

}  // namespace scenes::chat

// The table chat's template: the chat list with its scroll helpers, the quick phrases and the
// emoticons, registered as "Chats/CustomChatView" for the table controller's chat factory.
#include "engine/core/Prefabs.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/SocialPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/lobby/chat/ChatFactory.h"
#include "ui/lobby/chat/PublicChatView.h"
#include "ui/lobby/chat/keyboards/CharItemView.h"
#include "ui/lobby/chat/keyboards/ScrollButtonsController.h"
#include "ui/lobby/chat/keyboards/ScrollMoveHelper.h"
#include "ui/lobby/chat/keyboards/SmilesKeyboardRowsController.h"
#include "ui/lobby/chat/keyboards/WordsKeyboardRowsController.h"

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

namespace {

constexpr glm::vec2 CARD_SIZE{1600, 900};
// With LIST_AT the list covers -770 to 110 across and -210 to 350 upwards, measured from the
// card's middle. The scroll buttons and the emoticons are placed from these two values and move
// with them; the phrases have fixed numbers and do not.
constexpr glm::vec2 LIST_SIZE{880, 560};
constexpr glm::vec2 LIST_AT{-330, 70};
constexpr float LINE_FONT = 32.0f;
// The table's own quick phrases, in the current language.
constexpr const char* PHRASES[] = {"ID_CHAT_PHRASE_HELLO",  "ID_CHAT_PHRASE_LUCK",   "ID_CHAT_PHRASE_WELL_PLAYED",
                                   "ID_CHAT_PHRASE_NICE",   "ID_CHAT_PHRASE_HURRY",  "ID_CHAT_PHRASE_OOPS",
                                   "ID_CHAT_PHRASE_THANKS", "ID_CHAT_PHRASE_GOOD_GAME"};

// Sets up a chat line on an object that already exists. BuildChat uses it for the template inside
// the list and ChatLine for the prefab, so the two kinds of line look the same.
engine::Text* LineText(GameObject& root, float width) {
    root.SetName("Line");
    // The height is that of one line, 32 * 1.3 = 41.6; longer messages wrap at the given width.
    root.Transform().sizeDelta = {width, LINE_FONT * 1.3f};
    auto* text = root.AddComponent<engine::Text>();
    text->fontSize = LINE_FONT;
    text->color = LobbyLook::CREAM;
    text->wordWrap = true;
    // Only the line's own tags are read: the players' texts in it are escaped.
    text->parseEscapes = false;
    text->raycastTarget = false;
    return text;
}

// The scroll buttons beside the list, moving its scrollbar.
Tessary::UI::ScrollButtonsController* ScrollButtons(GameObject* card, engine::Scrollbar* bar) {
    // The middle is at -330 + 440 + 50 = 160, so the column covers 120 to 200 and stays 10 clear
    // of the list's right edge.
    GameObject* holder = menu::Node(card, "ScrollButtons", {80, LIST_SIZE.y}, {LIST_AT.x + LIST_SIZE.x / 2 + 50, LIST_AT.y});
    auto* controller = holder->AddComponent<Tessary::UI::ScrollButtonsController>();
    controller->_scrollbar = engine::Ptr<engine::Scrollbar>(bar);
    controller->_step = 0.2f;
    // The listeners keep this handle and test it on each press, so a press does nothing once the
    // controller is gone.
    engine::Ptr<Tessary::UI::ScrollButtonsController> handle(controller);
    auto* up = Widgets::MakeButton(holder, "Up", "\u25B2", {72, 72}, [handle] {
        if (auto* c = handle.Get()) c->ButtonUpPressed();
    });
    up->Transform().anchoredPosition = {0, LIST_SIZE.y / 2 - 40};
    auto* down = Widgets::MakeButton(holder, "Down", "\u25BC", {72, 72}, [handle] {
        if (auto* c = handle.Get()) c->ButtonDownPressed();
    });
    down->Transform().anchoredPosition = {0, -LIST_SIZE.y / 2 + 40};
    return controller;
}

// Fills an empty root with the whole chat. The order matters where one part needs another: the
// list comes before its scrollbar is looked up, and the scrollbar before the buttons that move it.
void BuildChat(GameObject& root) {
    root.SetName(Tessary::UI::ChatFactory::CustomChatName);
    root.Transform().Stretch();
    auto* view = root.AddComponent<Tessary::UI::PublicChatView>();
    // The view sits on the root and hides only this child, so the root with its view can stay
    // active while the chat is closed.
    GameObject* panel = GameObject::Create("Panel", &root);
    view->SetObjectToHide(panel);
    GameObject* card = ModalCard(panel, CARD_SIZE);
    menu::Label(card, "Title", "ID_CHAT", 52, {900, 70}, {0, CARD_SIZE.y / 2 - 55}, LobbyLook::GOLD);
    engine::Ptr<Tessary::UI::PublicChatView> handle(view);
    auto* close = Widgets::MakeButton(card, "Close", "\u2715", {80, 80}, [handle] {
        if (auto* chat = handle.Get()) chat->Hide();
    });
    close->Transform().anchoredPosition = {CARD_SIZE.x / 2 - 60, CARD_SIZE.y / 2 - 60};

    engine::ScrollRect* list = Widgets::MakeScrollView(card, "Messages", LIST_SIZE);
    list->Transform().anchoredPosition = LIST_AT;
    GameObject* listObject = &list->GetGameObject();
    GameObject* content = list->content.Get();
    // The spacing and padding apply only if the scroll view's content has a vertical layout;
    // otherwise they are skipped.
    if (auto* layout = content->GetComponent<engine::VerticalLayoutGroup>()) {
        layout->spacing = 14.0f;
        layout->padding = {16, 16, 14, 14};
    }
    // 880 - 24 - 32 = 824. The 32 is the padding of 16 on the left and on the right set above, so
    // change both together.
    float lineWidth = LIST_SIZE.x - 24.0f - 32.0f;
    // This template is a real object inside the list, while messageLine below is a prefab; both
    // get the same width.
    auto* first = LineText(*GameObject::Create("Line", content), lineWidth);
    view->messageTemplete = engine::Ptr<engine::Text>(first);
    view->messageLine = ChatLine(lineWidth);
    view->parent = engine::Ptr<GameObject>(content);
    view->playVoiceMessageButtonTemplate = VoiceLineButton();
    // Depends on MakeScrollView giving the list a child of exactly this name with a Scrollbar on
    // it. The view and the scroll buttons then share that one bar.
    auto* bar = listObject->FindChild("Scrollbar Vertical")->GetComponent<engine::Scrollbar>();
    view->scrollbar = engine::Ptr<engine::Scrollbar>(bar);
    view->scrollButtonsController = engine::Ptr<Tessary::UI::ScrollButtonsController>(ScrollButtons(card, bar));
    view->scrollMoveHelper = engine::Ptr<Tessary::UI::ScrollMoveHelper>(
        list->viewport->AddComponent<Tessary::UI::ScrollMoveHelper>());

    // The emoticons under the list, two rows of twelve.
    GameObject* smiles = menu::Node(card, "Emoticons", {LIST_SIZE.x, 152}, {LIST_AT.x, LIST_AT.y - LIST_SIZE.y / 2 - 100});
    // Twelve keys take 12 * 66 + 11 * 7 = 869 of the 880 available, so a thirteenth goes to the
    // next row. Two rows take 2 * 66 + 14 = 146 of 152; a third would not fit.
    auto* grid = smiles->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {66, 66};
    grid->spacing = {7, 14};
    grid->childAlignment = engine::ChildAlignment::MiddleCenter;
    auto* emoticons = smiles->AddComponent<Tessary::UI::SmilesKeyboardRowsController>();
    emoticons->_parent = engine::Ptr<GameObject>(smiles);
    // The template's size repeats the grid's cell size; keep the two equal.
    emoticons->_charItemTemplate = ChatKey("Emoticon", {66, 66}, 42, true);

    // The quick phrases on the right, one key each.
    GameObject* phrases = menu::Node(card, "Phrases", {500, 722}, {500, -30});
    auto* column = phrases->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 14.0f;
    // Keeps the layout from stretching the keys to fill spare height.
    column->childForceExpandHeight = false;
    auto* words = phrases->AddComponent<Tessary::UI::WordsKeyboardRowsController>();
    // Each phrase is a row of its own with this column as its parent. The row gets the text id,
    // not the translated words.
    for (const char* phrase : PHRASES) words->Rows.push_back({phrase, engine::Ptr<GameObject>(phrases)});
    words->_charItemTemplate = ChatKey("Phrase", {500, 78}, 30, false);

    // The view holds both keyboards through their common base, so it can treat them alike.
    view->_keyboardBaseControllers = {engine::Ptr<Tessary::UI::BaseKeyboardRowsController>(emoticons),
                                      engine::Ptr<Tessary::UI::BaseKeyboardRowsController>(words)};
    // Comes last, when everything is connected. Only the panel is switched off, so the chat starts
    // closed with its view still active.
    panel->SetActive(false);
}

}  // namespace

// Describes a key without making one: the function inside builds it later on the root it is given.
// It captures copies, because the caller's name may be gone by then. The label starts empty and is
// reached through CharItemView's _symbolText.
engine::Prefab ChatKey(const std::string& name, glm::vec2 size, float fontSize, bool richLabel) {
    return engine::Prefab{name, [name, size, fontSize, richLabel](GameObject& root) {
                              root.SetName(name);
                              root.Transform().sizeDelta = size;
                              auto* image = root.AddComponent<engine::Image>();
                              image->sprite = engine::Sprites::Get("Button");
                              image->type = engine::Image::Type::Sliced;
                              // richLabel decides two things, this colour and whether the label
                              // reads tags below: emoticon keys are pale with rich text, phrase
                              // keys are gold with plain text.
                              image->color = richLabel ? engine::Color::Bytes(250, 246, 232) : LobbyLook::GOLD;
                              auto* button = root.AddComponent<engine::Button>();
                              button->targetGraphic = engine::Ptr<engine::Graphic>(image);
                              // In a row or column of keys each keeps its size.
                              auto* cell = root.AddComponent<engine::LayoutElement>();
                              cell->minWidth = cell->preferredWidth = size.x;
                              cell->minHeight = cell->preferredHeight = size.y;
                              auto* label = Widgets::MakeText(&root, "Text", "", fontSize, {0, 0},
                                                              engine::Color::Bytes(34, 34, 34));
                              // Leaves 8 at the sides and 4 above and below, so a phrase key of
                              // 500 by 78 has 484 by 70 for its text.
                              label->Transform().SetAnchors({0, 0}, {1, 1}, {8, 4}, {-8, -4});
                              label->richText = richLabel;
                              label->parseEscapes = false;
                              // The label lies over the button's picture; keeping it out of
                              // pointer hits lets the press reach the picture.
                              label->raycastTarget = false;
                              auto* key = root.AddComponent<Tessary::UI::CharItemView>();
                              key->_button = engine::Ptr<engine::Button>(button);
                              key->_symbolText = engine::Ptr<engine::Text>(label);
                          }};
}

// Carries only the width; the line itself is made by LineText when the prefab is built.
engine::Prefab ChatLine(float width) {
    return engine::Prefab{"Line", [width](GameObject& root) { LineText(root, width); }};
}

// Has no listener of its own: whoever creates the button from this prefab has to add what a press
// does.
engine::Prefab VoiceLineButton() {
    return engine::Prefab{"PlayVoice", [](GameObject& root) {
                              root.SetName("PlayVoice");
                              root.Transform().sizeDelta = {220, 60};
                              auto* image = root.AddComponent<engine::Image>();
                              image->sprite = engine::Sprites::Get("Button");
                              image->type = engine::Image::Type::Sliced;
                              image->color = LobbyLook::GOLD;
                              auto* button = root.AddComponent<engine::Button>();
                              button->targetGraphic = engine::Ptr<engine::Graphic>(image);
                              auto* label = Widgets::MakeText(&root, "Text", "\u25B6  \U0001F3A4", 34, {0, 0},
                                                              engine::Color::Bytes(34, 34, 34));
                              label->Transform().Stretch();
                              label->raycastTarget = false;
                          }};
}

// Passes BuildChat on as a function under the factory's own path, so the chat is described here
// and not built. It must run before the factory asks for that path.
void RegisterChatTemplate() {
    engine::Prefabs::Add(engine::Prefab{Tessary::UI::ChatFactory::TemplatePath(), BuildChat});
}

}  // namespace scenes::table

// The gift panel of the table: two tabs of four gifts, and the icon a sent gift flies as.
#include "engine/render/PixelCanvas.h"
#include "engine/render/Sprites.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "foundation/tweens/TweenElement.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/table/SocialPanels.h"
#include "scenes/table/TablePanels.h"
#include "ui/table/GiftOptionsView.h"
#include "ui/table/GiftTableView.h"
#include "ui/table/GiftTweenView.h"

#include <array>

namespace scenes::table {

using engine::GameObject;
using engine::Widgets;
using menu::LobbyLook;

namespace {

constexpr glm::vec2 CARD_SIZE{1360, 800};
// Four slots with gaps of 30 take 4 * 280 + 3 * 30 = 1210 of the card's 1360, leaving 75 free at
// either side.
constexpr glm::vec2 SLOT_SIZE{280, 350};
// This sets the length of a tab's gift array, the number of slots built and the centring of the
// row. Raising it means giving each tab more gifts, because array entries left out would hold null
// names and a price of 0.
constexpr int SLOTS = 4;

// The strings are literals, so the table owns nothing. The sprite is held by name and looked up
// when a tab is built.
struct Gift {
    const char* id;
    const char* sprite;
    int price;
};

// The id does two jobs: it is the text id of the tab's button and the `Type` of the tab's options
// view.
struct Tab {
    const char* id;
    std::array<Gift, SLOTS> gifts;
};

// The eight gifts of the content database, four to a tab, cheapest first.
const Tab TABS[] = {
    {"ID_GIFT_TAB_SWEET",
     {{{"ID_GIFT_HEART", "Gift_1", 50}, {"ID_GIFT_FLOWER", "Gift_5", 100}, {"ID_GIFT_COFFEE", "Gift_6", 150},
       {"ID_GIFT_CLOVER", "Gift_7", 200}}}},
    {"ID_GIFT_TAB_PRECIOUS",
     {{{"ID_GIFT_STAR", "Gift_2", 300}, {"ID_GIFT_BOX", "Gift_8", 500}, {"ID_GIFT_DIAMOND", "Gift_3", 1000},
       {"ID_GIFT_CROWN", "Gift_4", 2000}}}},
};

// The tab buttons' two looks, and the selection ring of a gift (and its clear counterpart).
void RegisterSprites() {
    // The sprites go into a shared registry by name, so a second panel must not add them again.
    // One name stands for all four because they are registered together in this function.
    if (engine::Sprites::Has("GiftTab_On")) return;
    auto tab = [](const char* name, bool on) {
        auto sprite = engine::Sprite::Blank(name, 64, 64, {20, 20, 20, 20});
        engine::PixelCanvas c(*sprite);
        if (on) {
            c.FillRoundedRectGradient({0, 0}, {64, 64}, 18, engine::Color::Bytes(255, 214, 100),
                                      engine::Color::Bytes(230, 160, 40));
        } else {
            c.FillRoundedRect({0, 0}, {64, 64}, 18, engine::Color::Bytes(22, 60, 44));
            c.StrokeRoundedRect({0, 0}, {64, 64}, 18, 3, LobbyLook::PANEL_EDGE);
        }
        engine::Sprites::Add(sprite);
    };
    tab("GiftTab_On", true);
    tab("GiftTab_Off", false);
    // The ring is drawn in white so that the gold of the image showing it gives it its colour.
    auto ring = engine::Sprite::Blank("GiftRing", 64, 64, {22, 22, 22, 22});
    engine::PixelCanvas(*ring).StrokeRoundedRect({0, 0}, {64, 64}, 18, 6, engine::Color::White());
    engine::Sprites::Add(ring);
    // The counterpart is left unpainted but has the ring's size and margins, so deselecting a gift
    // can swap the sprite and leave the image itself active.
    engine::Sprites::Add(engine::Sprite::Blank("GiftRingOff", 64, 64, {22, 22, 22, 22}));
}

// Builds an empty slot and returns handles to its parts. It puts in no gift data: the icon is a
// placeholder, and the name and price texts are left for the view that receives the slot.
Tessary::UI::GiftOption Slot(GameObject* page, int index) {
    // Spreads the slots evenly around the page's middle, with a step of 280 + 30 = 310. Index 0
    // gives (0 - 1.5) * 310 = -465, then come -155, 155 and 465.
    float x = (static_cast<float>(index) - (SLOTS - 1) / 2.0f) * (SLOT_SIZE.x + 30.0f);
    engine::Image* card = Widgets::MakePanel(page, "Gift" + std::to_string(index), LobbyLook::CARD, SLOT_SIZE);
    card->Transform().anchoredPosition = {x, 0};
    GameObject* root = &card->GetGameObject();
    // The button shares the card's object and uses the card as its graphic. The icon, name, coin,
    // price and ring laid over it all give up their touches, so a press anywhere on the slot
    // reaches the card.
    auto* button = root->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(card);
    engine::Image* icon = Widgets::MakeImage(root, "Icon", "Gift_1", {160, 160});
    icon->Transform().anchoredPosition = {0, 65};
    icon->raycastTarget = false;
    engine::Text* name = menu::Caption(root, "Name", 30, {SLOT_SIZE.x - 20, 70}, {0, -65});
    name->raycastTarget = false;
    engine::Image* coin = Widgets::MakeImage(root, "Coin", "Circle", {34, 34}, LobbyLook::GOLD);
    coin->Transform().anchoredPosition = {-52, -135};
    coin->raycastTarget = false;
    engine::Text* price = menu::Caption(root, "Price", 34, {120, 44}, {35, -135}, LobbyLook::GOLD,
                                        engine::TextAlignment::Left);
    price->raycastTarget = false;
    engine::Image* mark = Widgets::MakeImage(root, "Selected", "GiftRingOff", {0, 0}, LobbyLook::GOLD);
    // Anchoring to the card's corners replaces the zero size given above. With 6 of overhang on
    // each side, the ring measures 292 by 362 around a card of 280 by 350.
    mark->Transform().SetAnchors({0, 0}, {1, 1}, {-6, -6}, {6, 6});
    mark->raycastTarget = false;

    Tessary::UI::GiftOption slot;
    slot.ButtonRoot = engine::Ptr<GameObject>(root);
    slot.Icon = engine::Ptr<engine::Image>(icon);
    slot.SelectedImage = engine::Ptr<engine::Image>(mark);
    slot.Button = engine::Ptr<engine::Button>(button);
    slot.GiftNameText = engine::Ptr<engine::Text>(name);
    slot.PriceText = engine::Ptr<engine::Text>(price);
    return slot;
}

// Builds one tab as a page of slots plus the button that selects it, and bundles both for the
// table view. The pages share one position, so they lie on top of each other. The button is a
// child of the card, not of the page, so it stays visible when its page is hidden.
Tessary::UI::TableItem TabOf(GameObject* card, const Tab& tab, int index) {
    GameObject* page = menu::Node(card, std::string("Page") + std::to_string(index + 1), {CARD_SIZE.x, SLOT_SIZE.y},
                                  {0, -20});
    auto* view = page->AddComponent<Tessary::UI::GiftOptionsView>();
    view->Type = tab.id;
    // These lookups go by name, so RegisterSprites has to have run before a tab is built.
    view->SelectedSpr = engine::Sprites::Get("GiftRing");
    view->DeselectedSpr = engine::Sprites::Get("GiftRingOff");
    // The data and the slots are appended in the same order, so Datas[i] and Options[i] belong to
    // the same gift. Keep the two loops in step.
    for (const Gift& gift : tab.gifts) view->Datas.push_back({engine::Sprites::Get(gift.sprite), gift.id, gift.price});
    for (int i = 0; i < SLOTS; ++i) view->Options.push_back(Slot(page, i));

    // No click handler is given here; the button reaches the table view through the returned item.
    // Index 0 sits at -215 and any other at +215, so the 400-wide buttons leave a gap of 30
    // between them, and a third tab would land on top of the second.
    engine::Button* button = menu::TextButton(card, std::string("Tab") + std::to_string(index + 1), tab.id, {400, 84},
                                              {(index == 0 ? -1.0f : 1.0f) * 215.0f, 250}, nullptr, engine::Color::White());
    auto* image = button->GetGameObject().GetComponent<engine::Image>();
    // Each tab starts in the unselected look, the first one included; marking the open tab is left
    // to the view, which gets both sprites.
    image->sprite = engine::Sprites::Get("GiftTab_Off");
    Tessary::UI::TableItem item;
    item.GiftOptionsView = engine::Ptr<Tessary::UI::GiftOptionsView>(view);
    item.TableButton = engine::Ptr<engine::Button>(button);
    item.ButtonImg = engine::Ptr<engine::Image>(image);
    // This relies on TextButton naming its caption child "Text"; the name has to change in both
    // places.
    auto* caption = button->GetGameObject().FindChild("Text")->GetComponent<engine::Text>();
    // The tab's gradient alone colours its caption.
    caption->color = engine::Color::White();
    item.ButtonText = engine::Ptr<engine::Text>(caption);
    return item;
}

// Gives all four entries the same colour, so a field that expects a gradient shows a flat colour.
Tessary::UI::GiftTableView::Gradient Even(engine::Color color) { return {color, color, color, color}; }

}  // namespace

// Builds the panel from the table of tabs and returns it inactive. The view collects one item per
// tab, the looks for selected and unselected tabs, the send button and the tween for a refusal;
// the logic that uses them lives in the view.
Tessary::UI::GiftTableView* GiftPanel(GameObject* parent) {
    // Has to come first, because TabOf and the assignments below fetch these sprites by name.
    RegisterSprites();
    GameObject* root = GameObject::Create("GiftPanel", parent);
    GameObject* card = ModalCard(root, CARD_SIZE);
    auto* view = root->AddComponent<Tessary::UI::GiftTableView>();
    view->SetObjectToHide(root);
    menu::Label(card, "Title", "ID_GIFTS", 52, {900, 70}, {0, CARD_SIZE.y / 2 - 60}, LobbyLook::GOLD);
    engine::Ptr<Tessary::UI::GiftTableView> handle(view);
    // The handler goes through a handle and checks it, so a press that finds no view does nothing.
    auto* close = Widgets::MakeButton(card, "Close", "\u2715", {80, 80}, [handle] {
        if (auto* panel = handle.Get()) panel->OnClosePressed();
    });
    close->Transform().anchoredPosition = {CARD_SIZE.x / 2 - 60, CARD_SIZE.y / 2 - 60};

    // The items keep the order of TABS, so an item's index is also the index of its tab.
    for (int i = 0; i < static_cast<int>(std::size(TABS)); ++i) view->_tableItems.push_back(TabOf(card, TABS[i], i));
    view->_selectedSpr = engine::Sprites::Get("GiftTab_On");
    view->_deselectedSpr = engine::Sprites::Get("GiftTab_Off");
    // The caption is light on the dark unselected tab and dark on the golden selected one, so it
    // stays readable in both looks.
    view->_normalGradient = Even(LobbyLook::CREAM);
    view->_pressedGradient = Even(engine::Color::Bytes(34, 34, 34));

    // The button's centre is 80 above the card's bottom edge: -400 + 80 = -320. No handler is
    // given here; the view receives the button and can attach its own.
    engine::Button* send = menu::TextButton(card, "Send", "ID_SEND_GIFT", {380, 96}, {0, -CARD_SIZE.y / 2 + 80}, nullptr);
    view->_sendButton = engine::Ptr<engine::Button>(send);
    // A refused send shakes the send button.
    auto* refused = send->GetGameObject().AddComponent<engine::TweenAnimation>();
    refused->type = engine::TweenAnimation::Type::ShakePosition;
    refused->duration = 0.5;
    refused->endValue = {22.0f, 0.0f, 0.0f};
    // Without this the button would shake as soon as the panel appears; now the shake waits until
    // it is started through the view's handle.
    refused->autoPlay = false;
    view->_enoughtMoneyTween = engine::Ptr<engine::TweenAnimation>(refused);
    root->SetActive(false);
    return view;
}

// The prefab is a name and a function that dresses the root it is given, so each flying gift gets
// its own image, tween and view.
engine::Prefab GiftIcon() {
    return engine::Prefab{"GiftTweenView", [](GameObject& root) {
                              root.SetName("GiftTweenView");
                              root.Transform().sizeDelta = {56, 56};
                              auto* icon = root.AddComponent<engine::Image>();
                              // This is just a starting picture. The view holds the image as
                              // `giftIcon`, through which another gift's sprite can be set.
                              icon->sprite = engine::Sprites::Get("Gift_1");
                              icon->preserveAspect = true;
                              icon->raycastTarget = false;
                              auto* tween = root.AddComponent<Common::Tweens::TweenElement>();
                              tween->duration = 0.8f;
                              // Flies in the main rectangle's own space (where the flight's points are).
                              tween->tweenRectTranform = engine::Ptr<GameObject>(&root);
                              auto* view = root.AddComponent<Tessary::UI::GiftTweenView>();
                              view->giftIcon = engine::Ptr<engine::Image>(icon);
                              view->tweenElement = engine::Ptr<Common::Tweens::TweenElement>(tween);
                          }};
}

}  // namespace scenes::table

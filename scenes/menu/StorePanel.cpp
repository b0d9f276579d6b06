/*
 * Builds the store window entirely in code, from its frame down to the cards inside.
 * BuildStorePanel registers the sprites, makes the frame, then the four sections, and the tabs
 * last, because each tab's listener captures the section it brings up. The section builders attach
 * a view component, make the widgets and store pointers to them in the view, and the clicks go
 * back to that view. One index links a section, its tab and its header, so their lists must keep
 * the same order. The two skin pagers share one purchase object. StorePanel::Open later shows the
 * store and then its tab bar.
 */
#include "application/localization/LocalizedTextWithValue.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "scenes/menu/LobbyWidgets.h"
#include "scenes/menu/StoreWidgets.h"
#include "scenes/menu/StorePanels.h"
#include "ui/lobby/LobbySprites.h"
#include "ui/lobby/currency/CoinItemView.h"
#include "ui/lobby/currency/CurrencyView.h"
#include "ui/lobby/currency/RealCurrencyView.h"
#include "ui/lobby/currency/SimulatedCurrencyView.h"
#include "ui/lobby/store/StoreSprites.h"
#include "ui/lobby/store/TablesOptionsView.h"
#include "ui/lobby/store/TilesOptionsView.h"
#include "ui/lobby/widgets/GambleResponsiblyView.h"
#include "ui/lobby/widgets/HandArrowController.h"

#include <array>

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;
namespace UI = Tessary::UI;

namespace {

constexpr glm::vec2 SECTION_SIZE{1700, 760};
// The parts of a skin card are placed from its middle, so the card runs from -280 to 280. From the
// top: pictures centred at 118, the price at -58 (from -26 down to -90) and the buttons at -178
// (from -130 down to -226). Changing one height means checking the other two.
constexpr glm::vec2 SKIN_CARD{500, 560};
constexpr float SKIN_BUTTONS_Y = -178;
const engine::Color LIGHT = engine::Color::Bytes(230, 230, 230);

// ---- the coin packs ----

struct CoinPack {
    // Serves as both the pack's size and its item Id, so two packs must not have the same number
    // of coins.
    int coins;
    float price;
    // A number handed to LobbySprites::TableIcon, not an index into this table; the three largest
    // packs share picture 4.
    int picture;
};
constexpr std::array<CoinPack, 6> COIN_PACKS{{{1000, 0.99f, 1},
                                              {5000, 3.99f, 2},
                                              {10000, 6.99f, 3},
                                              {25000, 14.99f, 4},
                                              {50000, 24.99f, 4},
                                              {100000, 44.99f, 4}}};
constexpr glm::vec2 PACK_CARD{340, 500};
// Distance between the middles of neighbouring cards: 340 of card and 40 of gap.
constexpr float PACK_PITCH = 380;

// Builds one pack's card and returns its view without calling Show; CoinsSection does that once
// the card is complete. The item is read here for its picture, amount and price, so it must be
// filled in beforehand.
UI::CoinItemView* PackCard(GameObject* content, int index, const std::shared_ptr<UI::CoinPurchaseItem>& item) {
    engine::Image* card = Widgets::MakePanel(content, "Pack" + std::to_string(index), LobbyLook::CARD, PACK_CARD);
    // Anchored to the left edge of the content with a margin of 20. Pack 0 has its middle at 20 +
    // 170 = 190 and pack 1 at 190 + 380 = 570.
    card->Transform().Place({0.0f, 0.5f}, PACK_CARD, {20 + PACK_CARD.x / 2 + index * PACK_PITCH, 0});
    GameObject* root = &card->GetGameObject();
    auto* view = root->AddComponent<UI::CoinItemView>();
    view->SetHideOnAwake(false);
    engine::Image* icon = Widgets::MakeImage(root, "Icon", item->Icon, {240, 180});
    icon->Transform().anchoredPosition = {0, 110};
    icon->raycastTarget = false;
    engine::Text* name = Caption(root, "Name", 44, {320, 70}, {0, -30}, LobbyLook::GOLD);
    auto* localized = name->GetGameObject().AddComponent<Tessary::Localization::LocalizedTextWithValue>();
    localized->LocalizationID = "ID_COIN_PACK";
    localized->textComponent = engine::Ptr<engine::Text>(name);
    // The number comes from item->Id, which holds the pack's coins, and is put into the
    // ID_COIN_PACK text. The text component and the text id are set first, so the value has
    // somewhere to go.
    localized->SetValueInText(UI::CurrencyView::ToCurrencyFormat(item->Id));
    // Selling coins is not part of this game: the pack's button only shows its price.
    PlainButton(root, "Price", fmt::format("${:.2f}", item->Price), {240, 86}, {0, -160}, nullptr);
    return view;
}

// Makes the row of packs that scrolls sideways. The viewport is the window, the content is a wider
// strip inside it, and the cards are children of the strip so that they move together.
UI::SimulatedCurrencyView* CoinsSection(GameObject* sections) {
    GameObject* root = Node(sections, "Coins", SECTION_SIZE);
    auto* view = root->AddComponent<UI::SimulatedCurrencyView>();
    GameObject* viewport = Node(root, "Viewport", {1540, PACK_CARD.y + 20}, {0, 0});
    // Clips the strip to the viewport; without it the packs scrolled out would be drawn over the
    // rest of the panel.
    viewport->AddComponent<engine::RectMask2D>();
    // The packs are dragged anywhere in the window.
    viewport->AddComponent<engine::Image>()->color = engine::Color::Clear();
    GameObject* content = GameObject::Create("Content", viewport);
    // Leaves a margin of 20 at both ends and no gap after the last card: 40 + 6 * 380 - 40 = 2280.
    // The last card's middle is at 2090 and its right edge at 2260. In a viewport of 1540 that
    // leaves 740 to scroll.
    float width = 40 + COIN_PACKS.size() * PACK_PITCH - (PACK_PITCH - PACK_CARD.x);
    content->Transform().Place({0.0f, 0.5f}, {width, PACK_CARD.y + 20}, {0, 0});
    // With the pivot and the anchor both on the left, position 0 puts the strip's left edge on the
    // viewport's, so the list starts at the first pack.
    content->Transform().pivot = {0.0f, 0.5f};
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->content = engine::Ptr<GameObject>(content);
    scroll->viewport = engine::Ptr<GameObject>(viewport);
    scroll->vertical = false;
    for (std::size_t i = 0; i < COIN_PACKS.size(); ++i) {
        // A new shared item for each pack: the view's itemsData and the card's Show are given the
        // same object, not two copies.
        auto item = std::make_shared<UI::CoinPurchaseItem>();
        item->Id = COIN_PACKS[i].coins;
        item->Name = UI::CurrencyView::ToCurrencyFormat(COIN_PACKS[i].coins);
        item->Price = COIN_PACKS[i].price;
        item->Icon = engine::Sprites::Get(UI::LobbySprites::TableIcon(COIN_PACKS[i].picture));
        view->itemsData.push_back(item);
        UI::CoinItemView* card = PackCard(content, static_cast<int>(i), item);
        card->Show(item);
        // The first card is a real pack and is also the view's template, so no separate template
        // object is made.
        if (i == 0) view->coinItemTemplate = engine::Ptr<GameObject>(&card->GetGameObject());
    }
    // Arrows that show on the side where packs are hidden.
    auto* arrows = root->AddComponent<Assets::InternalAssets::Scripts::UI::HandArrowController>();
    arrows->content = engine::Ptr<GameObject>(content);
    arrows->viewport = engine::Ptr<GameObject>(viewport);
    for (bool right : {false, true}) {
        // A child of the section and not of the viewport, so the mask does not clip it. The
        // viewport ends at 770 and the arrow covers 775 to 855.
        engine::Image* arrow =
            Widgets::MakeImage(root, right ? "RightArrow" : "LeftArrow", right ? "Lobby_ArrowRight" : "Lobby_ArrowLeft", {80, 80});
        // The arrow is only a sign and takes no presses; the line below keeps it from catching the
        // pointer.
        arrow->Transform().anchoredPosition = {right ? 815.0f : -815.0f, 0};
        arrow->raycastTarget = false;
        (right ? arrows->rightArrow : arrows->leftArrow) = engine::Ptr<engine::Image>(arrow);
    }
    return view;
}

// ---- the skin pagers ----

// A skin's buy, use and in-use sections, one above another at the card's foot.
template <typename Button>
Button* SkinButtons(GameObject* card) {
    // The listeners below keep this plain pointer. The buttons are made under the same card that
    // carries the component, so they belong to one object tree and should be removed together.
    auto* skin = card->AddComponent<Button>();
    glm::vec2 size{320, 96};
    // The section pointers name whole objects, not buttons, so that a button and the plain in-use
    // sign can be switched in the same way. All three lie on the same spot, and this function does
    // not choose which of them shows.
    skin->buySection = engine::Ptr<GameObject>(
        &HelpedButton(card, "Buy", "ID_BUY", size, {0, SKIN_BUTTONS_Y}, [skin] { skin->OnBuyButtonClicked(); })->GetGameObject());
    skin->useSection = engine::Ptr<GameObject>(
        &HelpedButton(card, "Use", "ID_USE", size, {0, SKIN_BUTTONS_Y}, [skin] { skin->OnUseButtonClicked(); }, LIGHT)
             ->GetGameObject());
    GameObject* inUse = Node(card, "InUse", size, {0, SKIN_BUTTONS_Y});
    Widgets::MakeImage(inUse, "Check", "Store_Check", {64, 64})->Transform().anchoredPosition = {-110, 0};
    Label(inUse, "Text", "ID_IN_USE", 42, {220, 80}, {40, 0}, LobbyLook::CREAM, engine::TextAlignment::Left);
    skin->inUseSection = engine::Ptr<GameObject>(inUse);
    return skin;
}

engine::Text* PriceLine(GameObject* card) { return Caption(card, "Price", 42, {460, 64}, {0, -58}, LobbyLook::GOLD); }

// Makes what the two skin pagers have in common: the section's root, the pager component and its
// two arrows. Pager must be a component with LeftArrow and RightArrow button pointers; the caller
// adds the data and the cards.
template <typename Pager>
Pager* MakePager(GameObject* sections, const std::string& name) {
    GameObject* root = Node(sections, name, SECTION_SIZE);
    auto* pager = root->AddComponent<Pager>();
    pager->LeftArrow = engine::Ptr<engine::Button>(ArrowButton(root, "LeftArrow", false, {-800, 0}));
    pager->RightArrow = engine::Ptr<engine::Button>(ArrowButton(root, "RightArrow", true, {800, 0}));
    return pager;
}

// Builds three cards and hands each to the pager as an option of pointers to its picture, price
// and buttons. The pictures and prices are left blank here, since a card is not tied to one skin.
UI::TablesOptionsView* TablesSection(GameObject* sections) {
    auto* pager = MakePager<UI::TablesOptionsView>(sections, "TableSkins");
    // The prices are the catalogue's: the server refuses a purchase at any other price.
    pager->Datas = {{"1", 0.0f}, {"2", 500.0f}, {"3", 1000.0f}};
    for (int i = 0; i < 3; ++i) {
        engine::Image* card = Widgets::MakePanel(&pager->GetGameObject(), "Skin" + std::to_string(i), LobbyLook::CARD, SKIN_CARD);
        // The middles are at -540, 0 and 540; with cards 500 wide that leaves 40 between them. The
        // outer edges at 790 stop just short of the arrows' middles at 800.
        card->Transform().anchoredPosition = {(i - 1) * 540.0f, -10};
        GameObject* root = &card->GetGameObject();
        UI::Store::TableOption option;
        engine::Image* icon = Widgets::MakeImage(root, "Icon", "", {440, 248});
        icon->Transform().anchoredPosition = {0, 118};
        icon->raycastTarget = false;
        option.Icon = engine::Ptr<engine::Image>(icon);
        option.PriceText = engine::Ptr<engine::Text>(PriceLine(root));
        // SkinButtons puts the button component on the card itself, so the option points at the
        // card's own component.
        option.Button = engine::Ptr<UI::TableSkinButton>(SkinButtons<UI::TableSkinButton>(root));
        pager->Options.push_back(option);
    }
    return pager;
}

UI::TilesOptionsView* TilesSection(GameObject* sections) {
    auto* pager = MakePager<UI::TilesOptionsView>(sections, "TileSkins");
    // Two skins for the two cards made below, the first at price 0. Here too the price must agree
    // with the server's catalogue.
    pager->Datas = {{"1", 0.0f}, {"2", 500.0f}};
    for (int i = 0; i < 2; ++i) {
        engine::Image* card = Widgets::MakePanel(&pager->GetGameObject(), "Skin" + std::to_string(i), LobbyLook::CARD, SKIN_CARD);
        card->Transform().anchoredPosition = {(i == 0 ? -290.0f : 290.0f), -10};
        GameObject* root = &card->GetGameObject();
        UI::Store::TileOption option;
        // Each card shows two tiles 110 wide, the back at -70 and the front at 70, with 30 between
        // them. The same flag picks the name, the side and the option's field, so they cannot get
        // out of step.
        for (bool front : {false, true}) {
            engine::Image* tile = Widgets::MakeImage(root, front ? "Front" : "Back", "", {110, 220});
            tile->Transform().anchoredPosition = {front ? 70.0f : -70.0f, 118};
            tile->raycastTarget = false;
            (front ? option.FrontIcon : option.BackIcon) = engine::Ptr<engine::Image>(tile);
        }
        option.PriceText = engine::Ptr<engine::Text>(PriceLine(root));
        option.Button = engine::Ptr<UI::TileSkinButton>(SkinButtons<UI::TileSkinButton>(root));
        pager->Options.push_back(option);
    }
    return pager;
}

// ---- real money ----

// One side of the cash desk: its title, the amount its slider gives, the slider, a field for
// another amount and its button.
void CashColumn(GameObject* root, const std::string& name, const std::string& titleId, float x, engine::Ptr<engine::Slider>& slider,
                engine::Ptr<engine::Text>& value, engine::Ptr<engine::InputField>& input, std::function<void()> onClick) {
    // The slider, value and input parameters are references to the view's own fields and are
    // filled in here, so one function can serve both cash-in and cash-out. The view must exist
    // before the call.
    GameObject* column = Node(root, name, {700, 600}, {x, 40});
    Label(column, "Title", titleId, 50, {680, 76}, {0, 250}, LobbyLook::GOLD);
    engine::Text* amount = Caption(column, "Value", 80, {680, 110}, {0, 150});
    // The slider starts at its minimum, which is what the label says.
    amount->SetText("1");
    value = engine::Ptr<engine::Text>(amount);
    engine::Slider* s = Widgets::MakeSlider(column, "Slider", {620, 48}, 1.0f, 1000.0f, 1.0f);
    s->Transform().anchoredPosition = {0, 55};
    // Whole steps only, in line with the integer field below and the label's plain "1".
    s->SetWholeNumbers(true);
    slider = engine::Ptr<engine::Slider>(s);
    engine::InputField* field = Widgets::MakeInputField(column, "CustomAmount", TextOf("ID_OTHER_AMOUNT"), {620, 88});
    field->Transform().anchoredPosition = {0, -50};
    field->contentType = engine::InputField::ContentType::IntegerNumber;
    // Seven characters allow up to 9999999, far beyond the slider's 1000.
    field->characterLimit = 7;
    input = engine::Ptr<engine::InputField>(field);
    // The button uses the same text id as the column's title, so the two always read alike.
    HelpedButton(column, "Button", titleId, {360, 96}, {0, -170}, std::move(onClick));
}

UI::RealCurrencyView* RealMoneySection(GameObject* sections) {
    GameObject* root = Node(sections, "RealMoney", SECTION_SIZE);
    auto* view = root->AddComponent<UI::RealCurrencyView>();
    // The columns are 700 wide with their middles at -420 and 420, which leaves 140 between them
    // for the divider.
    CashColumn(root, "CashIn", "ID_CASH_IN", -420, view->cashInSlider, view->cashInTextValue, view->cashInCustomInput,
               [view] { view->OnCashInButtonClicked(); });
    // The cash-out button ends in the view's OnDeleteButtonClicked; that is the handler to follow
    // for this column.
    CashColumn(root, "CashOut", "ID_CASH_OUT", 420, view->cashOutSlider, view->cashOutTextValue, view->cashOutCustomInput,
               [view] { view->OnDeleteButtonClicked(); });
    Widgets::MakeImage(root, "Divider", "", {4, 520}, LobbyLook::PANEL_EDGE.WithAlpha(0.6f))->Transform().anchoredPosition = {0, 60};
    // Covers -375 to -265, just under the columns, which end at -260, and inside the section's
    // lower edge at -380.
    GameObject* notice = Node(root, "GambleResponsibly", {1560, 110}, {0, -320});
    notice->AddComponent<UI::GambleResponsiblyView>()->SetHideOnAwake(false);
    Label(notice, "Text", "ID_GAMBLE_RESPONSIBLY", 32, {1560, 110}, {0, 0}, LobbyLook::CREAM);
    return view;
}

// ---- the store's frame ----

UI::CustomButtonPress* Tab(GameObject* row, int index, const std::string& textId, std::function<void()> onClick) {
    // Four tabs 390 wide stand 412 apart, leaving gaps of 22. Subtracting 1.5 centres them: index
    // 0 is at -618 and index 3 at 618. A fifth tab would need another offset.
    glm::vec2 size{390, 88};
    engine::Image* image = Widgets::MakeImage(row, "Tab" + std::to_string(index), "Store_TabOff", size);
    image->Transform().anchoredPosition = {(index - 1.5f) * 412.0f, 0};
    // First, so that it sees the press the button takes.
    auto* press = image->GetGameObject().AddComponent<UI::CustomButtonPress>();
    auto* button = image->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    // The tab in front cannot be pressed and keeps its full colour.
    button->colors.disabled = engine::Color::White();
    button->OnClick.Add(std::move(onClick));
    engine::Text* text = Label(&image->GetGameObject(), "Text", textId, 36, size - glm::vec2(24, 8), {0, 0});
    press->_buttonText = engine::Ptr<engine::Text>(text);
    // The dark caption goes with the Store_TabOff picture and the gold one with Store_TabOn;
    // change them in pairs or the text may become hard to read.
    press->_normalGradient = StoreLook::CAPTION_ON_DARK;
    press->_pressedGradient = StoreLook::CAPTION_ON_GOLD;
    press->_activeButtonSprite = engine::Sprites::Get("Store_TabOn");
    press->_inactiveButtonSprite = engine::Sprites::Get("Store_TabOff");
    // Applied once by hand so that the caption matches the TabOff picture the tab is made with,
    // before any press.
    StoreLook::CAPTION_ON_DARK.ApplyTo(*text);
    return press;
}

}  // namespace

// Does nothing on a default StorePanel, whose pointers are null. It can be const because it
// changes the views and not the pointers.
void StorePanel::Open() const {
    // The store first: its tabs take their buttons when they first come on screen.
    if (store) store->Show();
    if (tabs) tabs->Show();
}

StorePanel BuildStorePanel(GameObject* parent, UI::MainMenuView* menu) {
    // Both sprite sets come before any widget, because the builders below look sprites up by name
    // while they run.
    UI::LobbySprites::Register();
    UI::StoreSprites::Register();
    GameObject* root = GameObject::Create("Store", parent);
    auto* store = root->AddComponent<UI::StoreView>();
    GameObject* card = ModalPanel(root);
    // Positions count from the panel's middle, so top - 66 means 66 below the upper edge. The
    // header, the close button and the coins share that line, and the tabs follow at top - 178.
    float top = LobbyLook::PANEL_SIZE.y / 2;
    store->headerText = engine::Ptr<engine::Text>(Caption(card, "Header", 58, {900, 90}, {0, top - 66}, LobbyLook::GOLD));
    engine::Image* close = Widgets::MakeImage(card, "Close", "Store_Close", {96, 96});
    close->Transform().anchoredPosition = {LobbyLook::PANEL_SIZE.x / 2 - 80, top - 66};
    auto* closeButton = close->GetGameObject().AddComponent<engine::Button>();
    closeButton->targetGraphic = engine::Ptr<engine::Graphic>(close);
    closeButton->OnClick.Add([store] { store->Hide(); });
    CoinsPill(card, {-LobbyLook::PANEL_SIZE.x / 2 + 210, top - 66}, {330, 88}, true);

    GameObject* sections = Node(card, "Sections", SECTION_SIZE, {0, -110});
    UI::SimulatedCurrencyView* coins = CoinsSection(sections);
    UI::TablesOptionsView* tables = TablesSection(sections);
    UI::TilesOptionsView* tiles = TilesSection(sections);
    // One purchase at a time across both kinds: the next purchasesRequest reply answers it.
    tiles->purchase = tables->purchase;
    UI::RealCurrencyView* realMoney = RealMoneySection(sections);
    // This order fixes the tab numbers: coins 0, tables 1, tiles 2 and real money 3.
    store->storeSections = {engine::Ptr<Common::GUI::BaseViewer>(coins), engine::Ptr<Common::GUI::BaseViewer>(tables),
                            engine::Ptr<Common::GUI::BaseViewer>(tiles), engine::Ptr<Common::GUI::BaseViewer>(realMoney)};

    GameObject* row = Node(card, "Tabs", {1700, 96}, {0, top - 178});
    auto* bar = row->AddComponent<UI::GoodiesStoreView>();
    // Both arrays follow the order of storeSections. To add or move a section, change all three
    // lists and the loop's count together.
    const std::array<const char*, 4> tabTexts{"ID_STORE_COINS", "ID_STORE_TABLES", "ID_STORE_TILES", "ID_STORE_REAL_MONEY"};
    const std::array<const char*, 4> headers{"ID_SIMULATED_CURRENCY", "ID_TABLE_SKINS", "ID_TILE_SKINS", "ID_REAL_CURRENCY"};
    for (int i = 0; i < 4; ++i) {
        Common::GUI::BaseViewer* section = store->storeSections[static_cast<std::size_t>(i)].Get();
        // A copy for the listener to keep, as the loop's variables are gone by the time a tab is
        // pressed.
        std::string header = headers[static_cast<std::size_t>(i)];
        UI::CustomButtonPress* tab = Tab(row, i, tabTexts[static_cast<std::size_t>(i)], [store, bar, section, header, i] {
            // A press changes the section, then the header, and last tells the bar which tab is in
            // front. The section was looked up when the tab was built, so replacing an entry of
            // storeSections later would not change what the tab opens.
            store->SetActiveSection(section);
            store->SetHeaderText(header);
            bar->OnButtonPressed(i);
        });
        bar->_buttons.emplace_back(tab);
        // Takes the Button that Tab put on the same object, so _buttons[i] and outlines[i] belong
        // to the same tab.
        store->outlines.emplace_back(tab->GetGameObject().GetComponent<engine::Button>());
    }

    // The menu is optional: without one the store is still built, but no menu receives the skin
    // pagers.
    if (menu) {
        menu->tablesOptionsView = engine::Ptr<UI::TablesOptionsView>(tables);
        menu->tilesOptionsView = engine::Ptr<UI::TilesOptionsView>(tiles);
    }
    // Plain pointers into the tree under parent; the result owns nothing and must not be used
    // after that tree is gone.
    return StorePanel{store, bar};
}

}  // namespace scenes::menu

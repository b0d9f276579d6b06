/*
 * Builds in code the object trees of two boneyard displays: the panel of tile buttons to draw from
 * and the small stock counter. Each builder makes the pictures and texts first, then adds the view
 * to the root and hands it references to them. The view sits on the root while the visible parts
 * hang below a child object, so that switching that child off hides the display but leaves the
 * view's object active. Both children start switched off.
 */
#include "ui/table/BoneyardTemplates.h"

#include "application/localization/LocalizedText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/StockView.h"

#include <string>

namespace Tessary::UI {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Widgets;

constexpr glm::vec2 kButtonSize{56.0f, 112.0f};
// Steps are measured between centres: 74 less the width of 56 leaves gaps of 18.
constexpr float kButtonStep = 74.0f;

Text* Title(GameObject* parent, glm::vec2 size, glm::vec2 at, float fontSize, const Color& color) {
    Text* text = Widgets::MakeText(parent, "Title", "Boneyard", fontSize, size, color);
    text->Transform().anchoredPosition = at;
    auto* localized = text->GetGameObject().AddComponent<Localization::LocalizedText>();
    // The text id lets the title be translated; the English word passed above is only its starting
    // text.
    localized->textId = "ID_BONEYARD";
    return text;
}

void BuildDominosStack(GameObject& root) {
    root.SetName("DominosStack");
    root.Transform().sizeDelta = {700.0f, 360.0f};
    auto* panel = GameObject::Create("Panel", &root);
    panel->Transform().Stretch();
    auto* content = Widgets::MakePanel(panel, "Content", Color::Bytes(40, 28, 20), {700.0f, 360.0f});
    GameObject* contentObject = &content->GetGameObject();
    // The content starts at the view's hidden position, while the panel around it fills the root.
    contentObject->Transform().anchoredPosition = {DominosStackView::HIDDEN_X, 0.0f};

    Title(contentObject, {360.0f, 44.0f}, {0.0f, 145.0f}, 34.0f, Color::White());
    auto* closed = Widgets::MakeText(contentObject, "ClosedAmount", "", 30.0f, {100.0f, 44.0f},
                                     Color::Bytes(255, 204, 72), engine::TextAlignment::Right);
    closed->Transform().anchoredPosition = {215.0f, 145.0f};
    closed->richText = false;
    auto* count = Widgets::MakeText(contentObject, "StackAmountCount", std::to_string(BoneyardTemplates::TILE_BUTTONS),
                                    20.0f, {60.0f, 30.0f});
    // The count is made and handed to the view, but its object starts switched off.
    count->GetGameObject().SetActive(false);
    auto* close = Widgets::MakeButton(contentObject, "Close", "X", {56.0f, 56.0f});
    close->GetGameObject().Transform().anchoredPosition = {305.0f, 145.0f};

    auto* tiles = GameObject::Create("Tiles", contentObject);
    tiles->Transform().sizeDelta = {700.0f, 260.0f};
    tiles->Transform().anchoredPosition = {0.0f, -35.0f};
    auto* view = root.AddComponent<DominosStackView>();
    // The click callbacks hold this handle instead of the raw pointer and ask it again at each
    // click, so a click after the view is gone does nothing.
    engine::Ptr<DominosStackView> handle(view);
    constexpr int perRow = BoneyardTemplates::TILE_BUTTONS / 2;
    for (int i = 0; i < BoneyardTemplates::TILE_BUTTONS; ++i) {
        auto* image = Widgets::MakeImage(tiles, "Tile" + std::to_string(i), "TileBack_1", kButtonSize);
        int column = i % perRow;
        int line = i / perRow;
        image->Transform().anchoredPosition = {(column - (perRow - 1) * 0.5f) * kButtonStep, line == 0 ? 62.0f : -62.0f};
        auto* button = image->GetGameObject().AddComponent<engine::Button>();
        button->targetGraphic = engine::Ptr<engine::Graphic>(image);
        engine::Ptr<engine::Button> self(button);
        button->OnClick.Add([handle, self] {
            if (DominosStackView* stack = handle.Get())
                if (engine::Button* b = self.Get()) stack->DominoClick(*b);
        });
        // Added in the order of creation, so index i in `dominos` is the object named "Tile"
        // followed by i.
        view->dominos.push_back(self);
    }
    close->OnClick.Add([handle] {
        if (DominosStackView* stack = handle.Get()) stack->OnCloseButtonClicked();
    });
    view->SetObjectToHide(panel);
    view->SetHideOnAwake(false);
    view->closedAmountText = engine::Ptr<Text>(closed);
    view->stackAmountCount = engine::Ptr<Text>(count);
    view->TileContainer = engine::Ptr<GameObject>(tiles);
    // Hidden by hand as the last step, since hiding on awake was turned off above.
    panel->SetActive(false);
}

void BuildStock(GameObject& root) {
    root.SetName("StockView");
    root.Transform().sizeDelta = {190.0f, 150.0f};
    auto* stock = GameObject::Create("Stock", &root);
    stock->Transform().Stretch();
    auto* plate = Widgets::MakePanel(stock, "Plate", Color::Bytes(12, 24, 18, 170));
    // The plate, like the other pictures of the stock, takes no pointer hits, so it does not block
    // what lies beneath it.
    plate->raycastTarget = false;
    auto* lighting = Widgets::MakeImage(stock, "Lighting", "Circle", {96.0f, 96.0f}, Color::Bytes(255, 220, 90, 200));
    lighting->raycastTarget = false;
    lighting->Transform().anchoredPosition = {-45.0f, -10.0f};
    auto* back = Widgets::MakeImage(stock, "Back", "TileBack_1", {34.0f, 68.0f});
    back->raycastTarget = false;
    back->Transform().anchoredPosition = {-45.0f, -10.0f};
    auto* amount = Widgets::MakeText(stock, "Amount", "", 40.0f, {90.0f, 50.0f}, Color::White());
    amount->Transform().anchoredPosition = {40.0f, -10.0f};
    amount->richText = false;
    Title(stock, {180.0f, 32.0f}, {0.0f, 50.0f}, 24.0f, Color::White());
    auto* tint = Widgets::MakeImage(stock, "Tint", "Panel", {0.0f, 0.0f}, Color::Bytes(0, 0, 0, 110));
    // Stretched to the whole stock, which is why its size is given as zero.
    tint->Transform().Stretch();
    tint->raycastTarget = false;
    auto* view = root.AddComponent<StockView>();
    view->SetObjectToHide(stock);
    view->SetHideOnAwake(false);
    view->tilesAmount = engine::Ptr<Text>(amount);
    view->lighting = engine::Ptr<GameObject>(&lighting->GetGameObject());
    view->tint = engine::Ptr<GameObject>(&tint->GetGameObject());
    // The glow starts off but the tint's own object stays on, so the tint shows with the stock
    // unless the view switches it off.
    lighting->GetGameObject().SetActive(false);
    stock->SetActive(false);
}

}  // namespace

// The builder is passed, not called: no object is created here.
engine::Prefab BoneyardTemplates::DominosStack() { return engine::Prefab{"DominosStack", BuildDominosStack}; }

engine::Prefab BoneyardTemplates::Stock() { return engine::Prefab{"StockView", BuildStock}; }

}  // namespace Tessary::UI

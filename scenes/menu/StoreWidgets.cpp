/*
 * Makes the store's shared widgets: buttons whose caption colours follow their state, and the bar
 * with the player's coins. HelpedButton and PlainButton both go through CaptionedButton and differ
 * only in whether the caption is tied to a text id. Each builder makes its objects under the given
 * parent, connects the components to each other and returns the main one for the caller to keep or
 * adjust.
 */
#include "scenes/menu/StoreWidgets.h"

#include "application/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "ui/lobby/store/StoreSprites.h"
#include "ui/lobby/widgets/ButtonTextHelper.h"
#include "ui/lobby/widgets/Rotate.h"

#include <algorithm>

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;

namespace {

// An empty textId means a fixed caption. Otherwise caption is the text to start with and textId is
// what the localized component works from.
engine::Button* CaptionedButton(GameObject* parent, const std::string& name, const std::string& caption,
                                const std::string& textId, glm::vec2 size, glm::vec2 position, std::function<void()> onClick,
                                const engine::Color& color) {
    engine::Image* image = Widgets::MakeImage(parent, name, "Button", size, color);
    image->Transform().anchoredPosition = position;
    GameObject* object = &image->GetGameObject();
    // First, so that it sees the presses the button takes.
    auto* helper = object->AddComponent<Tessary::UI::ButtonTextHelper>();
    auto* button = object->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    // An empty listener is skipped, as with the coin packs' price buttons, which pass nullptr.
    if (onClick) button->OnClick.Add(std::move(onClick));
    // The letters grow with the button up to 44: a height of 96 gives about 40, and the limit is
    // reached at about 105.
    engine::Text* text = Widgets::MakeText(object, "Text", caption, std::min(size.y * 0.42f, 44.0f), {0, 0});
    // Stretched over the button with 10 free on each side, so a button 320 wide leaves 300 for the
    // text.
    text->Transform().SetAnchors({0, 0}, {1, 1}, {10, 0}, {-10, 0});
    if (!textId.empty()) {
        auto* localized = text->GetGameObject().AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = textId;
        localized->text = engine::Ptr<engine::Text>(text);
    }
    helper->_buttonText = engine::Ptr<engine::Text>(text);
    helper->_normalGradient = StoreLook::CAPTION_ON_GOLD;
    helper->_pressedGradient = StoreLook::CAPTION_PRESSED;
    helper->_disabledGradient = StoreLook::CAPTION_DISABLED;
    // Sets the normal look at once, so the caption is right before the helper has seen any change
    // of state.
    StoreLook::CAPTION_ON_GOLD.ApplyTo(*text);
    return button;
}

}  // namespace

engine::Button* HelpedButton(GameObject* parent, const std::string& name, const std::string& textId, glm::vec2 size,
                             glm::vec2 position, std::function<void()> onClick, const engine::Color& color) {
    return CaptionedButton(parent, name, TextOf(textId), textId, size, position, std::move(onClick), color);
}

engine::Button* PlainButton(GameObject* parent, const std::string& name, const std::string& caption, glm::vec2 size,
                            glm::vec2 position, std::function<void()> onClick, const engine::Color& color) {
    return CaptionedButton(parent, name, caption, "", size, position, std::move(onClick), color);
}

Tessary::UI::CurrencyView* CoinsPill(GameObject* parent, glm::vec2 position, glm::vec2 size, bool update) {
    Tessary::UI::StoreSprites::Register();
    engine::Image* bar = Widgets::MakeImage(parent, "Coins", "Store_Pill", size);
    bar->Transform().anchoredPosition = position;
    GameObject* root = &bar->GetGameObject();
    // All sizes follow the bar's height. For 88 the coin is about 65 wide with its middle about 51
    // from the left edge, and the text starts at 51 + 33 + 14, about 98.
    float icon = size.y * 0.74f;
    engine::Image* coin = Widgets::MakeImage(root, "Coin", "Store_Coin", {icon, icon});
    coin->Transform().Place({0.0f, 0.5f}, {icon, icon}, {size.y * 0.58f, 0});
    // The coin is decoration and must not catch the pointer.
    coin->raycastTarget = false;
    coin->GetGameObject().AddComponent<Rotate>();
    float textLeft = size.y * 0.58f + icon * 0.5f + 14.0f;
    engine::Text* amount = Widgets::MakeText(root, "Amount", "", size.y * 0.5f, {0, 0}, LobbyLook::CREAM,
                                             engine::TextAlignment::Left);
    amount->Transform().SetAnchors({0, 0}, {1, 1}, {textLeft, 0}, {-16, 0});
    auto* view = root->AddComponent<Tessary::UI::CurrencyView>();
    view->SetHideOnAwake(false);
    view->currencyAmount = engine::Ptr<engine::Text>(amount);
    // Only stored here; the view reads it later, so it has to be set before the bar is first
    // shown.
    view->update = update;
    return view;
}

}  // namespace scenes::menu

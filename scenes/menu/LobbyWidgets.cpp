/*
 * Supplies the small builders from which the lobby's panels are put together. Most place their
 * object by an offset from the parent's centre and return the new component, so callers can store
 * it in a view or adjust it further. Label builds on Caption, and translated texts are both set at
 * once and given a LocalizedText that remembers the id.
 */
#include "scenes/menu/LobbyWidgets.h"

#include "application/localization/LocalizedText.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "ui/lobby/LobbySprites.h"
#include "ui/lobby/LobbyTexts.h"

namespace scenes::menu {

using engine::GameObject;
using engine::Widgets;

GameObject* Node(GameObject* parent, const std::string& name, glm::vec2 size, glm::vec2 position) {
    GameObject* node = GameObject::Create(name, parent);
    // Both anchors are the parent's centre, so `position` is an offset with y upwards: {0, 330} is
    // 330 above the middle whatever the parent's size.
    node->Transform().Place({0.5f, 0.5f}, size, position);
    return node;
}

std::string TextOf(const std::string& textId) { return Tessary::UI::Translate(textId); }

engine::Text* Caption(GameObject* parent, const std::string& name, float fontSize, glm::vec2 size, glm::vec2 position,
                      const engine::Color& color, engine::TextAlignment alignment) {
    engine::Text* text = Widgets::MakeText(parent, name, "", fontSize, size, color, alignment);
    text->Transform().anchoredPosition = position;
    return text;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& textId, float fontSize, glm::vec2 size,
                    glm::vec2 position, const engine::Color& color, engine::TextAlignment alignment) {
    engine::Text* text = Caption(parent, name, fontSize, size, position, color, alignment);
    // The text is set now so that the label reads correctly from the start; the component below
    // keeps the id for later language changes.
    text->SetText(TextOf(textId));
    auto* localized = text->GetGameObject().AddComponent<Tessary::Localization::LocalizedText>();
    localized->textId = textId;
    localized->text = engine::Ptr<engine::Text>(text);
    return text;
}

// The font size follows the button's height, not the length of the text: 0.42 of it, capped at 44.
// A height of 80 gives 33.6, while 110 would give 46.2 and is held at 44.
engine::Button* TextButton(GameObject* parent, const std::string& name, const std::string& textId, glm::vec2 size,
                           glm::vec2 position, std::function<void()> onClick, const engine::Color& color) {
    engine::Button* button = Widgets::MakeButton(parent, name, TextOf(textId), size, std::move(onClick));
    button->Transform().anchoredPosition = position;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->color = color;
    // The label is looked up by the child name "Text". A button without such a child still works,
    // but its text isn't followed or resized.
    if (GameObject* label = button->GetGameObject().FindChild("Text")) {
        auto* localized = label->AddComponent<Tessary::Localization::LocalizedText>();
        localized->textId = textId;
        localized->text = engine::Ptr<engine::Text>(label->GetComponent<engine::Text>());
        // A long translation shrinks to the button rather than spilling over its edges.
        if (auto* text = label->GetComponent<engine::Text>()) text->fontSize = std::min(size.y * 0.42f, 44.0f);
    }
    return button;
}

engine::Button* ArrowButton(GameObject* parent, const std::string& name, bool right, glm::vec2 position) {
    engine::Image* image = Widgets::MakeImage(parent, name, right ? "Lobby_ArrowRight" : "Lobby_ArrowLeft", {96, 96});
    image->Transform().anchoredPosition = position;
    // No listener is added here; whoever receives the button attaches one.
    auto* button = image->GetGameObject().AddComponent<engine::Button>();
    button->targetGraphic = engine::Ptr<engine::Graphic>(image);
    return button;
}

GameObject* ModalPanel(GameObject* root) {
    // Sprites are registered first because the card below asks for one by name. The shade is then
    // created before the card, since later siblings are drawn on top and the card must stay above
    // it.
    Tessary::UI::LobbySprites::Register();
    root->Transform().Stretch();
    // The shade takes the touches meant for the menu below.
    Widgets::MakeImage(root, "Shade", "", {0, 0}, LobbyLook::SHADE)->Transform().Stretch();
    engine::Image* card = Widgets::MakeImage(root, "Card", "Lobby_Panel", LobbyLook::PANEL_SIZE);
    return &card->GetGameObject();
}

}  // namespace scenes::menu

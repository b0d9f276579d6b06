/*
 * Builds a shell message screen from engine widgets and ties its title, body and button label to
 * text ids. Create lays out the objects, attaches the localisation components, fits the button and
 * finally translates everything under the new root. The returned struct holds plain pointers to
 * objects that belong to the scene, so they are valid only as long as those objects exist.
 */
#include "application/services/ShellScreen.h"

#include "application/localization/LocalizedText.h"
#include "application/localization/TranslationFit.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

namespace Tessary::Application {
namespace {

// Attaches the component that ties a text to its id and hands the same text back, so that creation
// and localisation fit in one expression.
engine::Text* Localized(engine::Text* text, const std::string& id) {
    auto* localized = text->GetGameObject().AddComponent<Localization::LocalizedText>();
    localized->textId = id;
    localized->text = engine::Ptr<engine::Text>(text);
    return text;
}

}  // namespace

ShellScreen ShellScreen::Create(engine::GameObject* parent, const std::string& name, const std::string& titleId,
                                const std::string& titleText, const std::string& bodyId, const std::string& bodyText,
                                const std::string& buttonId, const std::string& buttonText) {
    using engine::Color;
    using engine::Widgets;
    ShellScreen screen;
    screen.root = engine::GameObject::Create(name, parent);
    screen.root->Transform().Stretch();
    Widgets::MakeImage(screen.root, "Backdrop", "", {0, 0}, Color::Bytes(8, 24, 16, 215))->Transform().Stretch();

    auto* card = Widgets::MakePanel(screen.root, "Card", Color::Bytes(246, 240, 226), {1100, 620});
    auto* cardObject = &card->GetGameObject();
    auto* band = Widgets::MakeImage(cardObject, "TitleBand", "", {1100, 130}, Color::Bytes(30, 92, 62));
    // The offset of 65 is half the band's height of 130. The title below uses the same anchor and
    // offset, which keeps it centred on the band; change them together.
    band->Transform().Place({0.5f, 1.0f}, {1100, 130}, {0, -65});
    screen.title = Localized(Widgets::MakeText(cardObject, "Title", titleText, 60, {1000, 120}), titleId);
    screen.title->Transform().Place({0.5f, 1.0f}, {1000, 120}, {0, -65});
    screen.body = Localized(
        Widgets::MakeText(cardObject, "Body", bodyText, 42, {960, 260}, Color::Bytes(40, 40, 40)), bodyId);
    screen.body->Transform().anchoredPosition = {0, 20};
    screen.button = Widgets::MakeButton(cardObject, "Button", buttonText, {460, 120});
    screen.button->Transform().Place({0.5f, 0.0f}, {460, 120}, {0, 110});
    // MakeButton returns the button, not its label, so the label is looked up by its child name.
    // If no such text is found, the button keeps the text it was built with.
    if (auto* label = screen.button->GetGameObject().FindChild("Text"))
        if (auto* text = label->GetComponent<engine::Text>()) Localized(text, buttonId);
    // Wide enough for the label in every language, so that no language wraps it.
    Localization::FitButtonToTranslations(*screen.button, buttonId, BUTTON_MARGIN, 1000);
    // Shown before the texts are loaded, the screen speaks the player's language all the same.
    Translate(screen.root);
    return screen;
}

// Accepts a null root and then does nothing. The true argument takes in inactive objects as well,
// which callers rely on when they translate a popup before activating it.
void ShellScreen::Translate(engine::GameObject* root) {
    if (!root) return;
    for (auto* text : root->GetComponentsInChildren<Localization::LocalizedText>(true)) text->LoadText();
}

}  // namespace Tessary::Application

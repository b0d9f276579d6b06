#pragma once

#include "engine/ui/Button.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <string>

namespace Tessary::Application {

// The objects of one full-screen message of the shell (connection lost, forced update): a dim
// backdrop, a card with a title, a body text and one action button. Every text shows its text id
// through a LocalizedText (from the built-in table until the translations are loaded); the button
// is as wide as its label's widest translation needs.
struct ShellScreen {
    // Room left and right of the button's label, in canvas units.
    static constexpr float BUTTON_MARGIN = 48.0f;

    engine::GameObject* root = nullptr;
    engine::Text* title = nullptr;
    engine::Text* body = nullptr;
    engine::Button* button = nullptr;

    // Builds the screen under `parent`, stretched over it.
    static ShellScreen Create(engine::GameObject* parent, const std::string& name, const std::string& titleId,
                              const std::string& titleText, const std::string& bodyId, const std::string& bodyText,
                              const std::string& buttonId, const std::string& buttonText);

    // Refreshes every LocalizedText below `root` from the registered translations.
    static void Translate(engine::GameObject* root);
};

}  // namespace Tessary::Application

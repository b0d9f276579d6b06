#pragma once

#include <string>

namespace engine {
class Button;
}

namespace Tessary::Localization {

// Widens `button` so that the widest built-in translation of `textId` (in every language of the
// table) fits its label on one line with `margin` on each side; the button never gets narrower
// than it is, nor wider than `maxWidth` (a longer text then wraps). The label is the button's
// child "Text". Main thread only.
void FitButtonToTranslations(engine::Button& button, const std::string& textId, float margin, float maxWidth);

}  // namespace Tessary::Localization

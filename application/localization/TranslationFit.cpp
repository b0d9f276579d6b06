/*
 * Sizes a button for the longest of its translations by putting each one into the label, measuring
 * it and keeping the widest. A button without a labelled "Text" child is left alone.
 */
#include "application/localization/TranslationFit.h"

#include "application/localization/BuiltInTexts.h"
#include "engine/core/GameObject.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Tessary::Localization {

void FitButtonToTranslations(engine::Button& button, const std::string& textId, float margin, float maxWidth) {
    auto* labelObject = button.GetGameObject().FindChild("Text");
    auto* label = labelObject ? labelObject->GetComponent<engine::Text>() : nullptr;
    if (!label) return;
    // Measuring overwrites the label, so its text is kept here and put back after the loop.
    const std::string shown = label->GetText();
    float widest = label->PreferredSize(0);
    for (const auto& language : BuiltInTexts::Languages()) {
        auto text = BuiltInTexts::TranslateIn(textId, language);
        if (!text) continue;
        // Measured in capitals too: a label may be shown upper-cased.
        for (const auto& form : {*text, engine::Unicode::ToUpper(*text)}) {
            label->SetText(form);
            widest = std::max(widest, label->PreferredSize(0));
        }
    }
    label->SetText(shown);
    auto& rect = button.Transform();
    // With a widest text of 500, a margin of 48 and a button 420 wide, the width becomes 500 + 96
    // = 596, unless maxWidth is smaller.
    float width = std::min(maxWidth, std::max(rect.sizeDelta.x, widest + 2.0f * margin));
    rect.sizeDelta.x = width;
}

}  // namespace Tessary::Localization

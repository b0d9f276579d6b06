/*
 * Fills a picker row from the caller's data, skipping any part whose handle is empty.
 */
#include "ui/lobby/language/LanguageSelectView.h"

namespace Tessary::UI {

void LanguageSelectView::Init(const std::string& id, const engine::SpriteHandle& flag, const std::string& fullName,
                              std::function<void(bool)> onSelect, engine::ToggleGroup* toggleGroup) {
    LanguageId = id;
    if (engine::Image* image = FlagImage.Get()) image->sprite = flag;
    if (engine::Text* name = FullNameText.Get()) name->SetText(fullName);
    engine::Toggle* toggle = SelectToggle.Get();
    if (!toggle) return;
    // Cleared first, so that filling a row again leaves no earlier handler; an empty onSelect
    // leaves the toggle without one.
    toggle->OnValueChanged.RemoveAll();
    if (onSelect) toggle->OnValueChanged.Add(std::move(onSelect));
    toggle->SetGroup(toggleGroup);
}

}  // namespace Tessary::UI

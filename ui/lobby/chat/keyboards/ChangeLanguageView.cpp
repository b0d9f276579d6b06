/*
 * Turns a click on a language button into a highlight and a signal. The pressed id is marked
 * before it is raised, so listeners already read the new value from ActiveButtonId.
 */
#include "ui/lobby/chat/keyboards/ChangeLanguageView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace Tessary::UI {

void ChangeLanguageView::OnCreated() {
    for (const ChangeButton& holder : buttonHolders) {
        // Copied so that the handler holds the id itself and not a reference to the holder; a
        // later change of KeyboardId does not reach a handler already added.
        int id = holder.KeyboardId;
        if (engine::Button* button = holder.Button.Get())
            clicks.emplace_back(button->OnClick.Add([this, id] { OnOnPressedLanguage(id); }));
    }
}

void ChangeLanguageView::OnDestroyed() { clicks.clear(); }

void ChangeLanguageView::SetActiveButton(int id) {
    activeButtonId = id;
    for (const ChangeButton& holder : buttonHolders)
        if (engine::Image* image = holder.ButtonImage.Get()) image->color = engine::Color(0, 0, 0, 0);
    for (const ChangeButton& holder : buttonHolders) {
        if (holder.KeyboardId != id) continue;
        if (engine::Image* image = holder.ButtonImage.Get()) image->color = engine::Color::White();
        break;
    }
}

void ChangeLanguageView::OnOnPressedLanguage(int id) {
    SetActiveButton(id);
    OnPressedLanguage.Raise(id);
}

}  // namespace Tessary::UI

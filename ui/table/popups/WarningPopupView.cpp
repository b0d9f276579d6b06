/*
 * Puts a model into the popup's texts and buttons. Show replaces a missing model with an empty
 * one, so all four elements are hidden, then rebinds both clicks to that model's actions.
 */
#include "ui/table/popups/WarningPopupView.h"

#include "engine/core/GameObject.h"

namespace Tessary::UI::Popups::WarningPopup {
namespace {

// Returns a reference, so the empty fallback is static; a local string would be gone before the
// caller read it.
const std::string& Or(const std::optional<std::string>& text) {
    static const std::string none;
    return text ? *text : none;
}

// Shows `element` with `text`, or hides it when the text is empty.
void ShowText(engine::Text* element, const std::string& text) {
    if (!element) return;
    element->GetGameObject().SetActive(!text.empty());
    if (!text.empty()) element->SetText(text);
}

// Shows the button with its caption, or hides it when the caption is empty.
void ShowButton(engine::Button* button, engine::Text* caption, const std::string& text) {
    if (button) button->GetGameObject().SetActive(!text.empty());
    if (caption && !text.empty()) caption->SetText(text);
}

}  // namespace

void WarningPopupView::Show(std::shared_ptr<PopupModel> model) {
    if (!model) model = std::make_shared<PopupModel>();
    BaseTargetViewer::Show(model);
    ShowText(titleText.Get(), Or(model->TitleText));
    ShowText(bodyText.Get(), Or(model->BodyText));
    ShowButton(confirmButton.Get(), confirmButtonText.Get(), Or(model->ConfirmButtonText));
    ShowButton(cancelButton.Get(), cancelButtonText.Get(), Or(model->CancelButtonText));
    Bind(confirmButton.Get(), model->ConfirmPressed);
    Bind(cancelButton.Get(), model->CancelPressed);
}

void WarningPopupView::Bind(engine::Button* button, const std::function<void()>& action) {
    if (!button) return;
    // The listeners of the previous model go first; otherwise one click would also run its action.
    button->OnClick.RemoveAll();
    engine::Ptr<WarningPopupView> self(this);
    button->OnClick.Add([self, action] {
        if (action) {
            // The action may show this popup again, which clears these listeners; the local copy
            // keeps the running function alive.
            auto run = action;
            run();
        }
        // The action may have destroyed the popup, so it is looked up through the handle and
        // skipped when gone.
        if (auto* popup = self.Get()) popup->Hide();
    });
}

}  // namespace Tessary::UI::Popups::WarningPopup

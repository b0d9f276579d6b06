/*
 * Adds typing to the chat list of PublicChatView. One keyboard group is shown at a time: a letter
 * keyboard, the numeric one or the special one, and activeKeyboard remembers which letter keyboard
 * to return to. Sent text goes through the SendAction of the shown data, while listing and
 * following messages stay with the base class.
 */
#include "ui/lobby/chat/ChatView.h"

#include "engine/core/Log.h"
#include "engine/ui/InputField.h"
#include "ui/lobby/chat/keyboards/KeyboardRowsController.h"

namespace Tessary::UI {

namespace {

void SetActive(const engine::Ptr<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void ChatView::OnCreated() {
    // Its panel is the scene's: the view framework's own resolution is left out.
    for (const auto& keyboard : _keyboardControllers)
        if (KeyboardRowsController* k = keyboard.Get())
            languageConnections.emplace_back(k->OnPressedLanguage.Add(this, &ChatView::OnLanguageChosen));
    // Called here because the base OnCreated, which would otherwise do it, is not run.
    CreateLines();
}

void ChatView::OnDestroyed() {
    languageConnections.clear();
    PublicChatView::OnDestroyed();
}

void ChatView::HideLetterKeyboards() {
    for (const auto& keyboard : _keyboardControllers)
        if (KeyboardRowsController* k = keyboard.Get()) k->Hide();
}

void ChatView::Show(std::shared_ptr<ChatViewData> data) {
    HideLetterKeyboards();
    SetActive(_numericKeyboard, false);
    SetActive(_specialKeyboard, false);
    // Only the first entry is tried. Without it the chat is still listed, and activeKeyboard keeps
    // its earlier value.
    if (_keyboardControllers.empty() || !_keyboardControllers.front()) {
        engine::Log::Warning("The support chat has no letter keyboard");
    } else {
        _keyboardControllers.front()->Show();
        activeKeyboard = _keyboardControllers.front()->KeyboardId;
    }
    PublicChatView::Show(std::move(data));
}

void ChatView::OnMessageGot(std::shared_ptr<ChatViewData> data) {
    // An open chat is redrawn whole from the data; a closed one is left as it is until the next
    // Show.
    if (objectToHide && objectToHide->ActiveInHierarchy()) Show(std::move(data));
    else SetActive(indicator, true);
}

void ChatView::OnMessageAdded(const Message& message) {
    PublicChatView::OnMessageAdded(message);
    needUpdateScrool = true;
}

void ChatView::OnSendButtonClicked() {
    engine::InputField* input = currentMessage.Get();
    if (!input || input->GetText().empty()) return;
    if (Target && Target->SendAction()) Target->SendAction()(userName, input->GetText());
    input->SetText("");
}

// Shows the first keyboard whose KeyboardId matches. An id that matches none leaves every letter
// keyboard hidden, yet is still remembered.
void ChatView::OnLanguageChosen(int id) {
    activeKeyboard = id;
    HideLetterKeyboards();
    for (const auto& keyboard : _keyboardControllers) {
        KeyboardRowsController* k = keyboard.Get();
        if (!k || k->KeyboardId != id) continue;
        k->Show();
        break;
    }
}

void ChatView::OnAlphabeticPressed() {
    // Goes back to the last language: after choosing id 2 and then the numeric keyboard, this
    // shows keyboard 2 again, since hiding the keyboards does not touch activeKeyboard.
    OnLanguageChosen(activeKeyboard);
    SetActive(_numericKeyboard, false);
    SetActive(_specialKeyboard, false);
}

void ChatView::OnNumericPressed() {
    HideLetterKeyboards();
    SetActive(_numericKeyboard, true);
    SetActive(_specialKeyboard, false);
}

void ChatView::OnSpecialPressed() {
    HideLetterKeyboards();
    SetActive(_numericKeyboard, false);
    SetActive(_specialKeyboard, true);
}

}  // namespace Tessary::UI

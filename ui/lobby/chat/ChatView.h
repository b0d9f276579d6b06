#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "ui/lobby/chat/PublicChatView.h"

#include <vector>

namespace engine {
class InputField;
}

namespace Tessary::UI {

class KeyboardRowsController;

// The support chat: the chat list of PublicChatView with a text input typed on on-screen letter
// keyboards (one per keyboard language, switched by their language chooser), a numeric and a
// special keyboard, and a send button; the input also takes the physical keyboard. Refreshed
// while closed, it lights its unread mark. Its panel is the one the scene sets. Owns what
// PublicChatView owns; main thread only.
class ChatView : public PublicChatView {
public:
    // Scene setup.
    engine::Ptr<engine::GameObject> _numericKeyboard;
    engine::Ptr<engine::GameObject> _specialKeyboard;
    std::vector<engine::Ptr<KeyboardRowsController>> _keyboardControllers;
    engine::Ptr<engine::InputField> currentMessage;
    engine::Ptr<engine::GameObject> indicator;

    using PublicChatView::Show;
    // Starts again on the first letter keyboard, then lists the chat.
    void Show(std::shared_ptr<ChatViewData> data) override;
    // Shown again when open; else the unread mark lights.
    void OnMessageGot(std::shared_ptr<ChatViewData> data) override;
    void OnMessageAdded(const Message& message) override;

    // Scene buttons.
    void OnSendButtonClicked();
    void OnAlphabeticPressed();
    void OnNumericPressed();
    void OnSpecialPressed();

    // The KeyboardId of the letter keyboard in use.
    int ActiveKeyboard() const { return activeKeyboard; }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnLanguageChosen(int id);
    void HideLetterKeyboards();

    int activeKeyboard = 0;
    std::vector<engine::ScopedConnection> languageConnections;
};

}  // namespace Tessary::UI

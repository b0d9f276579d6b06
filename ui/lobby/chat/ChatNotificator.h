#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseTargetViewer.h"

namespace engine {
class Button;
}

namespace Tessary::UI {

class PublicChatView;

// The table's unread-chat badge: lit by a message while the chat is closed, put out when the chat
// button opens the chat, which it then leaves alone until the chat is closed. Its panel is the
// badge. Listens to the chat view it was shown for; main thread only.
class ChatNotificator : public Common::GUI::BaseTargetViewer<engine::Ptr<PublicChatView>> {
public:
    // Scene setup: the chat button (which also calls OpenChat).
    engine::Ptr<engine::Button> chatButton;
    bool IsChatOpened = false;

    using BaseTargetViewer::Show;
    // Lights the badge for `chatView` unless the chat is open.
    void Show(engine::Ptr<PublicChatView> chatView) override;
    // The chat view was closed.
    void OnChatClosed() { IsChatOpened = false; }
    // Scene button: the chat opens, the badge goes out.
    void OpenChat();
};

}  // namespace Tessary::UI

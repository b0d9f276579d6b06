/*
 * Gates the badge with IsChatOpened, which OpenChat sets and the chat view's ChatClosed signal
 * clears.
 */
#include "ui/lobby/chat/ChatNotificator.h"

#include "ui/lobby/chat/PublicChatView.h"

namespace Tessary::UI {

void ChatNotificator::Show(engine::Ptr<PublicChatView> chatView) {
    if (IsChatOpened) return;
    BaseTargetViewer::Show(chatView);
    if (PublicChatView* view = chatView.Get()) {
        // Removing first keeps a single subscription however often the same view is shown.
        view->ChatClosed.Remove(this, &ChatNotificator::OnChatClosed);
        view->ChatClosed.Add(this, &ChatNotificator::OnChatClosed);
    }
}

void ChatNotificator::OpenChat() {
    BaseTargetViewer::Hide();
    IsChatOpened = true;
}

}  // namespace Tessary::UI

// The table controller's chat and options panel: the chat view made at scene start, the chat
// button, and the options panel's button.
#include "foundation/container/ContainerManager.h"
#include "gameplay/Prototype.h"
#include "server/account/ApplicationManager.h"
#include "ui/lobby/chat/ChatFactory.h"
#include "ui/lobby/chat/ChatNotificator.h"
#include "ui/lobby/chat/ChatViewData.h"
#include "ui/lobby/chat/PublicChatView.h"
#include "ui/table/NavigateButtonsView.h"

namespace Tessary::Gameplay {

using Container::ContainerManager;

namespace {

std::shared_ptr<Application::ApplicationManager> Manager() {
    return ContainerManager::Registered<Application::ApplicationManager>();
}

}  // namespace

// Nothing else happens when the factory leaves no view. The notificator is subscribed only when
// one is set, so the chat works without a badge.
void Prototype::CreateChat() {
    chatView = UI::ChatFactory::GetChatView(parent.Get());
    UI::PublicChatView* chat = chatView.Get();
    if (!chat) return;
    if (UI::ChatNotificator* badge = chatNotificator.Get()) chat->ChatClosed.Add(badge, &UI::ChatNotificator::OnChatClosed);
}

void Prototype::OnChatButtonClicked() {
    // The view data is built on the first click and kept, so later clicks show the same object
    // again. Its callback holds a bare this and must not be called once the controller is gone.
    if (!chatViewData) {
        chatViewData = std::make_shared<UI::ChatViewData>(
            [this](const std::string& userName, const std::string& text) { SendChatMessage(userName, text); });
    }
    if (UI::PublicChatView* chat = chatView.Get()) chat->Show(chatViewData);
}

void Prototype::OnNavigationButtonClicked() {
    auto manager = Manager();
    // Both conditions are needed: the local user is the room's manager and the room is private.
    // Without a registered application manager the plain layout is shown.
    bool managerLayout = userId == roomManagerId && manager && manager->PrivateRoom;
    if (UI::NavigateButtonsView* panel = navigateButtonsView.Get()) panel->Show(managerLayout);
}

}  // namespace Tessary::Gameplay

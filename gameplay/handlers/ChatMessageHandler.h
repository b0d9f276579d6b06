#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of chatMessage: a text or voice message at the table.
// Made once per scene by the table controller; main thread only.
class ChatMessageHandler : public IServerEventHandler {
public:
    ChatMessageHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PublicChatView> chatView,
                       engine::Ptr<UI::ChatNotificator> chatNotificator)
        : gameplayContext(gameplayContext), chatView(chatView), chatNotificator(chatNotificator) {}

    void Handle(const std::string& data) override { (void)data; }
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PublicChatView> chatView;
    engine::Ptr<UI::ChatNotificator> chatNotificator;
};

}  // namespace Tessary::Gameplay::Handlers

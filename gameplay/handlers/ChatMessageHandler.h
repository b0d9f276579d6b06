#pragma once

#include "engine/core/Ptr.h"
#include "gameplay/IGameplayContext.h"
#include "gameplay/IServerEventHandler.h"
#include "gameplay/TableViews.h"

#include <string>

namespace Tessary::Gameplay::Handlers {

// The table's handler of chatMessage: a text or voice message of a player. The message joins the
// table's chat (made by the first message when the chat button has not made it yet), the badge
// lights unless the chat is open, the sender's seat shows it in its bubble for 5 s, and a sound
// plays. Made once per scene by the table controller; main thread only.
class ChatMessageHandler : public IServerEventHandler {
public:
    static constexpr float BUBBLE_SECONDS = 5.0f;
    // What the bubble of a voice message says, in the interface language (the English text
    // without texts).
    static constexpr const char* VOICE_BUBBLE_TEXT_ID = "ID_VOICE_MESSAGE";
    static constexpr const char* VOICE_BUBBLE_TEXT = "voice message";

    ChatMessageHandler(IGameplayContext& gameplayContext, engine::Ptr<UI::PublicChatView> chat,
                       engine::Ptr<UI::ChatNotificator> chatNotificator)
        : gameplayContext(gameplayContext), chat(chat), chatNotificator(chatNotificator) {}

    // Throws what the codec throws for a text that is no ChatMesaageData.
    void Handle(const std::string& data) override;
    void Dispose() override {}

private:
    IGameplayContext& gameplayContext;
    engine::Ptr<UI::PublicChatView> chat;
    engine::Ptr<UI::ChatNotificator> chatNotificator;
};

}  // namespace Tessary::Gameplay::Handlers

/*
 * Takes one incoming chat message through four outlets in turn: the table's chat data, the unread
 * badge, the sender's bubble and a sound. The chat data lives in the gameplay context, so it is
 * shared with whatever else shows the chat. A missing badge, seat or effects system skips its own
 * step and leaves the others working.
 */
#include "gameplay/handlers/ChatMessageHandler.h"

#include "foundation/container/ContainerManager.h"
#include "foundation/effects/EffectsSystem.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/ChatMesaageData.h"
#include "ui/lobby/LobbyTexts.h"
#include "ui/lobby/chat/ChatLineFormat.h"
#include "ui/lobby/chat/ChatNotificator.h"
#include "ui/lobby/chat/ChatViewData.h"
#include "ui/lobby/chat/PublicChatView.h"
#include "ui/table/UserView.h"

namespace Tessary::Gameplay::Handlers {

using Container::ContainerManager;

void ChatMessageHandler::Handle(const std::string& data) {
    auto message = Common::Serialization::JsonSerializer::Deserialize<std::shared_ptr<::Server::Data::ChatMesaageData>>(data);
    if (!message) return;
    // The chat data has to exist before AddMessage below. Its send callback captures the context
    // rather than this handler, so it does not depend on the handler staying alive.
    if (!gameplayContext.ChatViewData()) {
        IGameplayContext* context = &gameplayContext;
        gameplayContext.SetChatViewData(std::make_shared<UI::ChatViewData>(
            [context](const std::string& userName, const std::string& text) { context->SendChatMessage(userName, text); }));
    }
    gameplayContext.ChatViewData()->AddMessage(message);
    if (UI::ChatNotificator* badge = chatNotificator.Get()) badge->Show(chat);

    // An absent recording and an empty one both count as text. The flag picks the bubble and the
    // sound alike.
    bool voice = message->messageVoice && !message->messageVoice->empty();
    if (UserViewers seats = gameplayContext.GetUserViewers()) {
        auto seat = seats->find(message->userId);
        // A sender without a seat view gets no bubble, but the message is already in the chat and
        // the sound still plays.
        if (seat != seats->end() && seat->second) {
            if (voice) {
                std::string said = UI::Translate(VOICE_BUBBLE_TEXT_ID);
                seat->second->ShowMessageBubble(said.empty() ? std::string(VOICE_BUBBLE_TEXT) : said, BUBBLE_SECONDS,
                                                *message->messageVoice);
            } else {
                // Drawn as the chat draws it: literally, but for its emoticons.
                seat->second->ShowMessageBubble(UI::ChatLineFormat::MessageText(message->messageText.value_or("")),
                                                BUBBLE_SECONDS);
            }
        }
    }
    // Contains is asked first so that a table without an effects system simply stays silent.
    if (ContainerManager::Contains<Common::Effects::EffectsSystem>())
        ContainerManager::Get<Common::Effects::EffectsSystem>()->Play(voice ? "voice_message_received"
                                                                           : "chat_message_received");
}

}  // namespace Tessary::Gameplay::Handlers

#pragma once

#include "engine/core/Signal.h"
#include "server/data/ChatMesaageData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tessary::UI {

// One chat's messages and its way of sending: the table's chat and the support chat each keep
// one, and the views shown with it list its messages and follow the ones added. Messages are kept
// whole, as they came. Held by reference (the table controller or the support chat); main thread.
class ChatViewData {
public:
    using Message = std::shared_ptr<::Server::Data::ChatMesaageData>;
    using SendActionType = std::function<void(const std::string& userName, const std::string& text)>;

    // Raised with every message added, after it is in Messages.
    engine::Signal<const Message&> MessageAdded;
    // Nothing raises it yet.
    engine::Signal<const std::vector<std::uint8_t>&> VoiceMessageAdded;

    explicit ChatViewData(SendActionType sendAction) : sendAction(std::move(sendAction)) {}

    const std::vector<Message>& Messages() const { return messages; }
    // What a view calls to send a message (may be empty).
    const SendActionType& SendAction() const { return sendAction; }

    // Appends the message, then raises MessageAdded.
    void AddMessage(const Message& message) {
        messages.push_back(message);
        MessageAdded.Raise(message);
    }

private:
    std::vector<Message> messages;
    SendActionType sendAction;
};

}  // namespace Tessary::UI

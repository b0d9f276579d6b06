#pragma once

#include "engine/core/Signal.h"
#include "server/data/SupportChatData.h"
#include "server/data/SupportChatMessageData.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Tessary::Application {

// The player's conversation with the support team, as the server last sent it: sends the
// player's messages and asks for the conversation. Owns the stored conversation and its one
// subscription to the registered server's MessageGot. Static; main thread only.
class SupportChat {
public:
    // Raised after each update of the stored conversation.
    static engine::Signal<>& MessageGot();
    // The stored conversation; null before Init.
    static std::shared_ptr<::Server::Data::SupportChatData>& supportChat();

    // Starts over with an empty conversation, listens to the registered server (once per server:
    // a repeated Init does not subscribe again) and asks for the conversation.
    static void Init();
    // Sends supportChatUpdate with the player's id, when a server and the application manager
    // are registered.
    static void RequestChatUpdate();
    // The stored messages in display order (earliest first); none before Init.
    static std::vector<::Server::Data::SupportChatMessageData> RequestChatMessages();
    // Sends the message as supportMessage (created now, in UTC), when a server is registered, and
    // then asks for the conversation.
    static void SendMessage(const std::string& message);

    // The text of `created` for a message written at `time`: "yyyy-MM-dd HH:mm:ss" in UTC with a
    // 24-hour clock, so texts sort as their times do.
    static std::string CreatedText(std::chrono::system_clock::time_point time);

private:
    static void OnServerMessage(const std::string& action, const std::string& data);
    static void ApplyUpdate(const std::string& data);
};

}  // namespace Tessary::Application

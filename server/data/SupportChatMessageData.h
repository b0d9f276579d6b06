#pragma once

#include "foundation/serialization/Record.h"

#include <chrono>
#include <optional>
#include <string>

namespace Server::Data {

// One support chat message. A value type: copied, never null.
class SupportChatMessageData {
public:
    using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

    std::optional<std::string> messageId;
    std::optional<std::string> userId;
    std::optional<std::string> messageText;
    std::optional<std::string> created;  // a date and time as text

    SupportChatMessageData() = default;
    SupportChatMessageData(std::optional<std::string> messageId, std::optional<std::string> userId,
                           std::optional<std::string> messageText, std::optional<std::string> created)
        : messageId(std::move(messageId)),
          userId(std::move(userId)),
          messageText(std::move(messageText)),
          created(std::move(created)) {}

    // The smallest date and time (0001-01-01 00:00), which sorts before every dated message.
    static DateTime ZeroDateTime();
    // `created` read as a date and time ("2024-03-01T12:30:00", "2024-03-01 12:30:00.5Z",
    // "2024-03-01T12:30:00+02:00", "2024-03-01", "03/01/2024 12:30:00"); the zero date and time
    // when it is null, empty or not a date.
    DateTime GetCreateDateTime() const;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<SupportChatMessageData>(Field("messageId", &SupportChatMessageData::messageId),
                                               Field("userId", &SupportChatMessageData::userId),
                                               Field("messageText", &SupportChatMessageData::messageText),
                                               Field("created", &SupportChatMessageData::created));
    }
};

}  // namespace Server::Data

/*
 * Holds one chat message and maps its fields to JSON names for the serializer. No member tells
 * text from voice, so a reader has to look at which content is filled.
 */
#pragma once

#include "foundation/serialization/Record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Server::Data {

// A chat message of the table, text or voice. A message record; plain data.
class ChatMesaageData {
public:
    int messageId = 0;
    int userId = 0;
    std::optional<std::string> userName;
    // The optional keeps a missing text distinct from an empty one.
    std::optional<std::string> messageText;
    Common::Serialization::Array<std::uint8_t> messageVoice;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<ChatMesaageData>(
            Field("messageId", &ChatMesaageData::messageId), Field("userId", &ChatMesaageData::userId),
            Field("userName", &ChatMesaageData::userName), Field("messageText", &ChatMesaageData::messageText),
            Field("messageVoice", &ChatMesaageData::messageVoice));
    }
};

}  // namespace Server::Data

#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/SupportChatMessageData.h"

#include <memory>

namespace Server::Data {

// The support chat history. A message record; plain data.
class SupportChatData {
public:
    Common::Serialization::List<SupportChatMessageData> messages;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<SupportChatData>(Field("messages", &SupportChatData::messages));
    }
};

}  // namespace Server::Data

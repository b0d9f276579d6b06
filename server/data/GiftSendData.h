#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>

namespace Server::Data {

// A gift sent from one player to another at the table. A message record; plain data.
class GiftSendData {
public:
    std::optional<std::string> giftId;
    int senderId = 0;
    int receiverId = 0;
    int price = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<GiftSendData>(Field("giftId", &GiftSendData::giftId), Field("senderId", &GiftSendData::senderId),
                                     Field("receiverId", &GiftSendData::receiverId),
                                     Field("price", &GiftSendData::price));
    }
};

}  // namespace Server::Data

#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/RoomData.h"

#include <memory>

namespace Server::Data {

// The reply to a room list request. A message record; plain data.
class RoomsData {
public:
    Common::Serialization::List<std::shared_ptr<RoomData>> rooms =
        Common::Serialization::MakeList<std::shared_ptr<RoomData>>();

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<RoomsData>(Field("rooms", &RoomsData::rooms));
    }
};

}  // namespace Server::Data

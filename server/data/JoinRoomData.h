#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/RoomData.h"
#include "server/data/User.h"

#include <memory>

namespace Server::Data {

// A request to join (or create) a room. A message record; plain data.
class JoinRoomData {
public:
    bool forceCreate = false;
    std::shared_ptr<User> user;
    std::shared_ptr<RoomData> room;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<JoinRoomData>(Field("forceCreate", &JoinRoomData::forceCreate),
                                     Field("user", &JoinRoomData::user), Field("room", &JoinRoomData::room));
    }
};

}  // namespace Server::Data

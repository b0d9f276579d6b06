#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Player.h"

#include <memory>

namespace Server::Data {

// The room manager's changes to a room: removed users and a new manager. A message record; plain data.
class RoomManagmentData {
public:
    Common::Serialization::List<std::shared_ptr<Player>> kickedUsers =
        Common::Serialization::MakeList<std::shared_ptr<Player>>();
    int roomManager = 0;
    Common::Serialization::List<std::shared_ptr<Player>> users;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<RoomManagmentData>(Field("kickedUsers", &RoomManagmentData::kickedUsers),
                                          Field("roomManager", &RoomManagmentData::roomManager),
                                          Field("users", &RoomManagmentData::users));
    }
};

}  // namespace Server::Data

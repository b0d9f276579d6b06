/*
 * Describes one room, and other records reuse it: RoomsData lists several, while JoinRoomData and
 * StartGameData point to one. JsonMembers ties each field to its key.
 */
#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>

namespace Server::Data {

// A room as listed, joined and edited. A message record; plain data.
class RoomData {
public:
    // The texts in this record are optional, so one that was never set stays distinct from an
    // empty one; test it before reading.
    std::optional<std::string> roomid;
    std::optional<std::string> name;
    std::optional<std::string> gameType;
    bool isPublic = false;
    int usersAmount = 0;
    int bet = 0;
    int actionTime = 0;
    std::optional<std::string> password;
    std::optional<std::string> status;
    bool isMultiplayer = false;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        // The quoted keys are the message format; a member can be renamed freely, its key cannot.
        return Members<RoomData>(Field("roomid", &RoomData::roomid), Field("name", &RoomData::name),
                                 Field("gameType", &RoomData::gameType), Field("isPublic", &RoomData::isPublic),
                                 Field("usersAmount", &RoomData::usersAmount), Field("bet", &RoomData::bet),
                                 Field("actionTime", &RoomData::actionTime), Field("password", &RoomData::password),
                                 Field("status", &RoomData::status), Field("isMultiplayer", &RoomData::isMultiplayer));
    }
};

}  // namespace Server::Data

#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Player.h"
#include "server/data/RoomData.h"
#include "server/data/SpecialRules.h"

#include <memory>
#include <span>

namespace Server::Data {

// The players, rules and room of a game about to start or running. A message record.
class StartGameData {
public:
    Common::Serialization::Array<std::shared_ptr<Player>> players;
    std::shared_ptr<SpecialRules> specialRules;
    std::shared_ptr<RoomData> room;
    int roomManager = 0;  // user id of the room manager

    // Every member initial; what the JSON reader starts from.
    StartGameData() = default;
    // `users` copied into a new array, the others as given.
    StartGameData(std::span<const std::shared_ptr<Player>> users, int roomManager, std::shared_ptr<RoomData> roomData,
                  std::shared_ptr<SpecialRules> specialRules);

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<StartGameData>(
            Field("players", &StartGameData::players), Field("specialRules", &StartGameData::specialRules),
            Field("room", &StartGameData::room), Field("roomManager", &StartGameData::roomManager));
    }
};

}  // namespace Server::Data

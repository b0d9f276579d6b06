/*
 * Builds the record from its parts; the array is new but holds the same pointers, so the Player
 * objects stay shared with the caller.
 */
#include "server/data/StartGameData.h"

namespace Server::Data {

StartGameData::StartGameData(std::span<const std::shared_ptr<Player>> users, int roomManager,
                             std::shared_ptr<RoomData> roomData, std::shared_ptr<SpecialRules> specialRules)
    : players(std::make_shared<Common::Serialization::ArrayOf<std::shared_ptr<Player>>>(users.begin(), users.end())),
      specialRules(std::move(specialRules)),
      room(std::move(roomData)),
      roomManager(roomManager) {}

}  // namespace Server::Data

/*
 * Copies the engine's room settings, users and tiles into the data records shared with the client,
 * and turns a received tile record back into a Domino after checking its range.
 */
#include "tools/testserver/src/game/WireRecords.h"

#include "tools/testserver/src/game/Room.h"

#include "server/data/RoomData.h"
#include "server/data/Tile.h"
#include "server/data/User.h"

namespace testserver::game {

std::shared_ptr<Server::Data::RoomData> MakeRoomData(const RoomSettings& s) {
    auto room = std::make_shared<Server::Data::RoomData>();
    room->roomid = s.id;
    room->name = s.name;
    room->gameType = s.gameType;
    room->isPublic = s.isPublic;
    room->usersAmount = s.usersAmount;
    room->bet = s.bet;
    room->actionTime = s.actionTime;
    // For a public room the record's password stays at its default, so a password left in the
    // settings is not passed on.
    if (!s.isPublic) room->password = s.password;
    room->status = "open";
    room->isMultiplayer = s.isMultiplayer;
    return room;
}

std::shared_ptr<Server::Data::User> MakeUser(int id, const std::string& name, int coins, int score) {
    auto user = std::make_shared<Server::Data::User>();
    user->id = id;
    user->userName = name;
    user->coins = coins;
    user->score = score;
    return user;
}

std::shared_ptr<Server::Data::Tile> MakeTile(const Domino& tile, int owner, Side side) {
    // T and B keep their order, so a tile turned to fit its end stays turned.
    auto record = std::make_shared<Server::Data::Tile>(tile.T, tile.B);
    record->ownerId = owner;
    record->side = side;
    return record;
}

std::optional<Domino> ReadTile(const Server::Data::Tile* tile) {
    // The null test must come first. A pip of 6 is accepted, 7 or -1 gives nothing.
    if (!tile || tile->T < 0 || tile->T > 6 || tile->B < 0 || tile->B > 6) return std::nullopt;
    return Domino{tile->T, tile->B};
}

}  // namespace testserver::game

#pragma once

#include "tools/testserver/src/game/Room.h"

#include <map>
#include <memory>
#include <string>

namespace Server::Data {
class JoinRoomData;
}

namespace testserver::game {

// The room registry: joins (single player, public, private create and join by password), the
// room lists of owners, removal, and which room each user is in. Rooms are removed only between
// calls (never from inside one of their own), so a room may close itself. Under the engine's lock.
class Lobby {
public:
    // Bounds: rooms in all, and rooms one owner keeps (the oldest idle one goes first).
    static constexpr std::size_t MAX_ROOMS = 5000;
    static constexpr std::size_t MAX_ROOMS_PER_OWNER = 20;

    explicit Lobby(GameContext& context) : context(context) {}

    // `joinRoom` from `socket` of `userId` named `name`.
    void Join(Socket& socket, int userId, const std::string& name, const Server::Data::JoinRoomData& join);
    // `roomsRequest`: the rooms `userId` owns when it asks for its own id; else none.
    std::string RoomsOf(int userId, int askedFor) const;
    // `removeRoom` with an id: removes a room `userId` owns. False when it owns none of that id.
    bool RemoveOwned(int userId, const std::string& roomId);
    // The user leaves the room it is in, if any.
    void Leave(int userId);
    // Removes every room `userId` owns (a deleted account).
    void RemoveAllOwned(int userId);

    Room* RoomOf(int userId);
    Room* Find(const std::string& roomId);
    std::vector<Room*> All();

    // Makes a room (also for tests and the admin port): `ownerId` 0 for none.
    Room& Create(RoomSettings settings, int ownerId);
    // A 6-digit room code no other room has.
    std::string NewPassword();

    // Called by rooms: `userId` is in `room` now, or in none.
    void Entered(int userId, Room& room) { userRoom[userId] = room.Id(); }
    void Exited(int userId, const Room& room);
    // A room that ended asks to be removed (soon, not from inside its own call); an owned
    // private room stays listed for its owner, empty.
    void RoomEnded(Room& room, bool keepForOwner);

private:
    void Sweep();
    void KeepOwnedRoomsBounded(int owner);

    GameContext& context;
    std::map<std::string, std::unique_ptr<Room>> rooms;
    std::map<int, std::string> userRoom;
    std::vector<std::unique_ptr<Room>> retired;  // ended rooms waiting to be destroyed
    TimerHandle sweepTimer;
};

}  // namespace testserver::game

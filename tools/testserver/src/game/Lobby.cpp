/*
 * Finds or makes the room for a join request and keeps two maps: rooms by id, and the room id of
 * each user. A join is checked first, then the user leaves the old room, gets the new room's
 * record and enters it. Rooms report back through `Entered`, `Exited` and `RoomEnded`. An ended
 * room moves from the map to `retired`, and a zero-delay timer destroys it after the current call
 * has returned.
 */
#include "tools/testserver/src/game/Lobby.h"

#include "tools/testserver/src/game/WireRecords.h"

#include "server/data/JoinRoomData.h"
#include "server/data/RoomsData.h"

#include <algorithm>

namespace testserver::game {

namespace {

// The texts carry their own quotes because they are sent as the envelope's data, as JSON strings.
constexpr const char* ROOM_NOT_FOUND = "\"Room not found\"";
constexpr const char* NOT_ENOUGH_COINS = "\"Not enough coins for this bet\"";
constexpr const char* UNREADABLE_ROOM = "\"The room request could not be read\"";

// Out of range falls back and is not clamped: 5 players become 2, not 4.
int Players(int wanted) { return wanted >= 2 && wanted <= 4 ? wanted : 2; }
int MoveTime(int wanted, int fallback) { return wanted >= 5 && wanted <= 90 ? wanted : fallback; }

}  // namespace

Room& Lobby::Create(RoomSettings settings, int ownerId) {
    settings.id = std::to_string(context.nextRoomId++);
    if (settings.name.empty()) settings.name = "Room " + settings.id;
    auto room = std::make_unique<Room>(context, *this, std::move(settings), ownerId);
    // Taken before the pointer moves into the map. The room itself stays where it is on the heap,
    // so the reference holds.
    Room& made = *room;
    rooms[made.Id()] = std::move(room);
    return made;
}

std::string Lobby::NewPassword() {
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // `Below(900000)` gives 0 to 899999, so the code runs from 100000 to 999999 and has six
        // digits without padding.
        std::string code = std::to_string(100000 + context.random.Below(900000));
        bool taken = std::any_of(rooms.begin(), rooms.end(),
                                 [&](const auto& r) { return r.second->Settings().password == code; });
        if (!taken) return code;
    }
    return std::to_string(context.nextRoomId) + "0";
}

void Lobby::Join(Socket& socket, int userId, const std::string& name, const Server::Data::JoinRoomData& join) {
    auto refuse = [&](const char* text, const std::string& why) {
        context.Refuse(&socket, "joinRoom", "", why);
        context.sockets.SendDirect(socket.id, "error", text);
    };
    const auto* wanted = join.room.get();
    if (!wanted) return refuse(UNREADABLE_ROOM, "no room in the request");
    // Anything but "TELEPHONE", an absent type included, means "DOMINO101".
    std::string type = wanted->gameType.value_or("") == "TELEPHONE" ? "TELEPHONE" : "DOMINO101";
    int coins = context.book.Coins(userId);

    Room* room = nullptr;
    bool makeNew = false;
    RoomSettings settings;
    settings.gameType = type;
    settings.usersAmount = Players(wanted->usersAmount);
    if (!wanted->isMultiplayer) {
        // Single player: a room of its own with bots, no bet.
        settings.isPublic = true;
        // Public but not multiplayer keeps others out: `TakesPublicJoin` wants both flags, and the
        // search by password skips public rooms.
        settings.isMultiplayer = false;
        settings.actionTime = MoveTime(wanted->actionTime, 10);
        makeNew = true;
    } else if (join.forceCreate) {
        settings.isPublic = false;
        settings.bet = std::max(wanted->bet, 0);
        settings.actionTime = MoveTime(wanted->actionTime, 30);
        std::string given = wanted->password.value_or("");
        bool taken = std::any_of(rooms.begin(), rooms.end(),
                                 [&](const auto& r) { return r.second->Settings().password == given; });
        // A password already in use is replaced, not refused, since the search by password takes
        // the first match.
        settings.password = given.empty() || taken ? NewPassword() : given;
        if (settings.bet > coins) return refuse(NOT_ENOUGH_COINS, "bet above the account's coins");
        makeNew = true;
    } else if (wanted->isPublic) {
        settings.isPublic = true;
        settings.bet = std::max(wanted->bet, 0);
        settings.actionTime = MoveTime(wanted->actionTime, 20);
        if (settings.bet > coins) return refuse(NOT_ENOUGH_COINS, "bet above the account's coins");
        // Takes the first fit in map order. The keys are strings, so room "10" is tried before
        // room "9".
        for (auto& [id, candidate] : rooms)
            if (!candidate->Closed() && candidate->TakesPublicJoin(type, settings.usersAmount, settings.bet)) {
                room = candidate.get();
                break;
            }
        makeNew = room == nullptr;
    } else {
        std::string password = wanted->password.value_or("");
        for (auto& [id, candidate] : rooms)
            if (!password.empty() && !candidate->Closed() && !candidate->Settings().isPublic &&
                candidate->Settings().password == password) {
                room = candidate.get();
                break;
            }
        if (!room) return refuse(ROOM_NOT_FOUND, "no room with that password");
        if (room->Settings().bet > coins) return refuse(NOT_ENOUGH_COINS, "bet above the account's coins");
    }

    // The refusals up to here leave the user in the present room. Joining that same room again
    // skips the leave, and `Room::Join` then finds the member and keeps its seat.
    if (Room* current = RoomOf(userId); current && current != room) current->Leave(userId);
    if (makeNew) {
        // A public multiplayer room gets owner 0, so it counts for nobody's bound and is not kept
        // once it is empty.
        int owner = join.forceCreate || !wanted->isMultiplayer ? userId : 0;
        if (owner != 0) KeepOwnedRoomsBounded(owner);
        if (rooms.size() >= MAX_ROOMS) return refuse("\"The server is full, try again later\"", "too many rooms");
        room = &Create(settings, owner);
    }

    // The client loads its game scene now; room messages wait for its `gameProgress`.
    context.sockets.SendDirect(socket.id, "userJoinedRoom", ToJson(MakeRoomData(room->Settings())));
    // Muted before `Room::Join`, because that call may already send a `gamePrestartUpdate` to this
    // socket.
    context.sockets.Mute(socket.id);
    room->Join(userId, name, socket.id);
}

std::string Lobby::RoomsOf(int userId, int askedFor) const {
    Server::Data::RoomsData list;
    // Owner 0 means no owner, so user 0 gets an empty list, as does anyone asking for another's
    // id.
    if (userId != 0 && userId == askedFor)
        for (const auto& [id, room] : rooms)
            if (room->Owner() == userId && !room->Settings().isPublic && room->Settings().isMultiplayer &&
                !room->Closed())
                list.rooms->push_back(MakeRoomData(room->Settings()));
    return ToJson(list);
}

bool Lobby::RemoveOwned(int userId, const std::string& roomId) {
    Room* room = Find(roomId);
    if (!room || room->Owner() != userId || userId == 0) return false;
    // Its members, if any, are told as when the manager closes it.
    for (const auto& m : room->Members())
        if (m->socket != 0) context.sockets.SendRoom(m->socket, "terminateRoom", "");
    // Comes after the messages because `Close` empties the member list. With true, the room is not
    // kept for its owner.
    room->Close(true);
    return true;
}

void Lobby::KeepOwnedRoomsBounded(int owner) {
    // Collected first because `Close` takes a room out of `rooms`, which must not happen while
    // walking that map.
    std::vector<Room*> owned;
    for (auto& [id, room] : rooms)
        if (room->Owner() == owner && !room->Closed()) owned.push_back(room.get());
    for (Room* room : owned) {
        // With 20 owned rooms, one without present people is closed and the new one makes 20
        // again. If all 20 have people, none is closed.
        if (owned.size() < MAX_ROOMS_PER_OWNER) break;
        if (room->PresentHumans() > 0) continue;
        room->Close(true);
        owned.erase(std::find(owned.begin(), owned.end(), room));
        // Needed right after the `erase`, which invalidates the iterators of this loop.
        break;
    }
}

void Lobby::RemoveAllOwned(int userId) {
    for (auto& [id, room] : rooms)
        if (room->Owner() == userId && !room->Closed()) room->Close(true);
}

void Lobby::Leave(int userId) {
    if (Room* room = RoomOf(userId)) room->Leave(userId);
}

Room* Lobby::RoomOf(int userId) {
    auto it = userRoom.find(userId);
    if (it == userRoom.end()) return nullptr;
    // The stored id alone proves nothing: the room must still exist, be open and have the user as
    // a member who has not left.
    Room* room = Find(it->second);
    if (!room || room->Closed() || !room->FindMember(userId)) return nullptr;
    return room;
}

Room* Lobby::Find(const std::string& roomId) {
    auto it = rooms.find(roomId);
    return it == rooms.end() ? nullptr : it->second.get();
}

// A list of its own, so a caller may close rooms while walking it. The pointers last until the
// next `Sweep`.
std::vector<Room*> Lobby::All() {
    std::vector<Room*> out;
    for (auto& [id, room] : rooms)
        if (!room->Closed()) out.push_back(room.get());
    return out;
}

void Lobby::Exited(int userId, const Room& room) {
    auto it = userRoom.find(userId);
    // Only an entry for this very room is erased. A user who left room 3 in mid-game and joined
    // room 4 is still among room 3's members; when room 3 closes, the entry for room 4 must stay.
    if (it != userRoom.end() && it->second == room.Id()) userRoom.erase(it);
}

void Lobby::RoomEnded(Room& room, bool keepForOwner) {
    if (keepForOwner) return;
    auto it = rooms.find(room.Id());
    if (it == rooms.end()) return;
    // The room is still inside its own `Close` here, so its object has to outlive this call.
    retired.push_back(std::move(it->second));
    rooms.erase(it);
    // One timer serves all rooms that end before it fires.
    if (!sweepTimer) sweepTimer = context.host.After(Millis(0), [this] { Sweep(); });
}

void Lobby::Sweep() {
    // Cleared so that the next `RoomEnded` sets a timer again.
    sweepTimer.reset();
    retired.clear();
}

}  // namespace testserver::game

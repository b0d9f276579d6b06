#pragma once

#include "tools/testserver/src/game/GameHost.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>

namespace testserver::game {

// The engine's view of one client connection: whose it is and what it may be sent now.
struct Socket {
    std::uint64_t id = 0;
    std::string channel;
    int userId = 0;  // the token's user, or on TCP the user its `joinRoom` named

    // Room messages are dropped while the client is between scenes: from `userJoinedRoom`, an
    // `error` to it or its game-over choice until its next `gameProgress`.
    bool muted = false;

    // Spacing: room messages wait in order; the next round's or game's first message waits
    // until `holdUntil`.
    struct Pending {
        std::string action;
        std::string data;
        Clock::time_point notBefore;
    };
    std::deque<Pending> queue;
    Clock::time_point holdUntil{};
    bool tableShown = false;       // its scene shows a round's table
    bool roundOverHadTable = false; // the latest released `roundOver` went to a scene with a table
    std::string lastReleased;
    TimerHandle flushTimer;
};

// The open client connections the engine knows, and the one way room messages reach them:
// dropped while muted, spaced after results, held in order behind a held message. Lives inside
// the engine (under its lock).
class SocketTable {
public:
    // A client may queue at most this many room messages; beyond that they are dropped (noted).
    static constexpr std::size_t MAX_QUEUED = 10000;
    static constexpr Millis WRITE_MARGIN{100};

    explicit SocketTable(GameHost& host) : host(host) {}

    Socket& Ensure(std::uint64_t id, const std::string& channel, int userId);
    Socket* Find(std::uint64_t id);
    void Remove(std::uint64_t id);
    // The open sockets of `userId`.
    std::vector<std::uint64_t> OfUser(int userId) const;

    // A room message: dropped while the socket is muted, else queued in order and released
    // when its spacing allows.
    void SendRoom(std::uint64_t id, const std::string& action, const std::string& data);
    // A reply outside the room (lobby, account): never muted, still behind queued messages.
    void SendDirect(std::uint64_t id, const std::string& action, const std::string& data);
    void Mute(std::uint64_t id);
    void Unmute(std::uint64_t id);

    // Whether a message opens the next round or game (it waits for the pause after results).
    static bool IsHeld(const std::string& action);

private:
    void Enqueue(Socket& socket, const std::string& action, const std::string& data);
    void Flush(std::uint64_t id);
    void Released(Socket& socket, const std::string& action, Clock::time_point now);

    GameHost& host;
    std::map<std::uint64_t, Socket> sockets;
};

}  // namespace testserver::game

#pragma once

#include "tools/testserver/src/AccountBook.h"
#include "tools/testserver/src/game/GameHost.h"
#include "tools/testserver/src/game/Random.h"
#include "tools/testserver/src/game/SocketTable.h"

#include <string>

namespace testserver::game {

// What the lobby and every room share: the host, the accounts, the sockets, the deal's random
// numbers and the ids the server hands out. Owned by the engine; used under its lock.
struct GameContext {
    GameHost& host;
    AccountBook& book;
    SocketTable sockets;
    Random random;
    std::uint64_t seedInUse = 0;
    int nextBotId = 900001;
    int nextRoomId = 1001;

    GameContext(GameHost& host, AccountBook& book) : host(host), book(book), sockets(host) {}

    GameKnobs Knobs() { return host.TakeKnobs([](GameKnobs&) {}); }

    // Marks in the record something received out of place or malformed, and why.
    void Refuse(const Socket* socket, const std::string& action, const std::string& data, const std::string& why) {
        RecordEntry entry;
        entry.kind = "refused";
        if (socket) {
            entry.channel = socket->channel;
            entry.client = socket->id;
            entry.userId = socket->userId;
        }
        entry.action = action;
        entry.data = data.size() > 2000 ? data.substr(0, 2000) : data;
        entry.note = why;
        host.Note(std::move(entry));
    }

    // Re-seeds the deals when the `seed` knob names a new seed.
    void FollowSeed() {
        std::uint64_t seed = Knobs().seed;
        if (seed != 0 && seed != seedInUse) {
            random.Seed(seed);
            seedInUse = seed;
        }
    }
};

}  // namespace testserver::game

#pragma once

#include "tools/testserver/src/Record.h"
#include "tools/testserver/src/game/GameKnobs.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testserver::game {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// A pending call of the host's clock; cancelled when destroyed (or by Cancel).
class Timer {
public:
    virtual ~Timer() = default;
    virtual void Cancel() = 0;
};
using TimerHandle = std::unique_ptr<Timer>;

// What the game engine needs from the server around it: sending to clients, the record, a
// clock with timers, the knobs and the tokens. The engine calls it with its own lock held; a
// host never calls back into the engine from inside these calls (timers fire later, as new
// calls that take the lock again).
class GameHost {
public:
    virtual ~GameHost() = default;
    // One envelope to an open client; dropped when the client is gone.
    virtual void Send(std::uint64_t client, const std::string& action, const std::string& data) = 0;
    // Closes a client connection (the engine hears of it as a closed client later).
    virtual void Close(std::uint64_t client) = 0;
    // Appends an entry to the server's record.
    virtual void Note(RecordEntry entry) = 0;
    virtual Clock::time_point Now() const = 0;
    // Calls `fire` once after `delay` (0: as soon as the current call has returned).
    virtual TimerHandle After(Millis delay, std::function<void()> fire) = 0;
    // The game knobs; `use` may change them (counts used up), under the server's lock.
    virtual GameKnobs TakeKnobs(const std::function<void(GameKnobs&)>& use) = 0;
    // Revokes every token issued for `userId` (a deleted account).
    virtual void RevokeTokensOf(int userId) = 0;
};

}  // namespace testserver::game

#pragma once

#include "tools/testserver/src/game/GameEngine.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace testserver {

// The game of the test server: the engine (lobby, rooms, accounts' actions) on the server's I/O
// thread, its timers on that thread's clock, and the admin routes of scripted mode. Every call
// takes one lock, so tests may call from any thread; the engine itself never runs two calls at once.
class GameService {
public:
    // Routes the engine's actions and the admin routes of `server` to a new service. Every
    // TestServer installs one when it is made.
    static std::shared_ptr<GameService> Install(TestServer& server);

    GameService(TestServer& server, AccountBook& book);
    ~GameService();

    // Runs `use` with the engine under the lock (on the caller's thread).
    template <typename F>
    auto Run(F&& use) {
        std::lock_guard lock(mutex);
        return use(*engine);
    }

    // The whole state of a room (GET /admin/rooms/ID), or nothing.
    std::optional<std::string> RoomState(const std::string& roomId);
    // Every room's state as a JSON array.
    std::string RoomsState();
    // The id of the room `userId` is in, or "".
    std::string RoomOf(int userId);
    // How late the engine's timers fired (milliseconds past their due time), over the timers
    // fired since the last reset; for the load benchmark.
    struct Lateness {
        std::size_t count = 0;
        double p50 = 0;
        double p99 = 0;
        double max = 0;
    };
    Lateness TimerLateness();
    void ResetTimerLateness();

    // Waits (polling the state) until `done` holds for the room of `userId`; false after `timeout`.
    bool WaitForRoom(int userId, const std::function<bool(const nlohmann::json& state)>& done,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    class Host;
    void InstallRoutes();

    TestServer& server;
    std::mutex mutex;
    std::unique_ptr<Host> host;
    std::unique_ptr<game::GameEngine> engine;
};

}  // namespace testserver

/*
 * Joins the game engine to the test server. A client's action arrives through a handler set by
 * Install, takes the service's mutex and enters the engine, which answers through Host: sends and
 * closes go to the server, delays become asio timers. Timer callbacks take the same mutex, so
 * calls from sockets, timers and tests enter the engine one at a time. The mutex is not recursive:
 * a function given to Run must not call methods that lock it again, such as RoomState or RoomOf.
 */
#include "tools/testserver/src/GameService.h"

#include "tools/testserver/src/AccountBook.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <thread>

namespace testserver {

namespace asio = boost::asio;
using game::Clock;
using game::Millis;

// The engine's host on the test server: sends through the server (in order, on its thread),
// timers on the I/O thread that take the service's lock before they run.
class GameService::Host : public game::GameHost {
public:
    Host(TestServer& server, std::mutex& mutex) : server(server), mutex(mutex) {}

    void Send(std::uint64_t client, const std::string& action, const std::string& data) override {
        server.Send(client, action, data);
    }
    void Close(std::uint64_t client) override { server.CloseClient(client); }
    void Note(RecordEntry entry) override { server.Note(std::move(entry)); }
    Clock::time_point Now() const override { return Clock::now(); }

    game::TimerHandle After(Millis delay, std::function<void()> fire) override {
        // Shared by the handler and the returned handle, so the timer object lives until both are
        // done with it.
        auto state = std::make_shared<TimerState>(server.IoContext());
        std::mutex* lock = &mutex;
        Clock::time_point due = Clock::now() + std::max(delay, Millis(0));
        auto run = [this, state, lock, due, fire = std::move(fire)](boost::system::error_code ec) {
            if (ec) return;
            std::lock_guard guard(*lock);
            // The timer may expire and then wait here for the lock while its holder cancels it.
            // Testing the flag under the lock keeps such a call from firing.
            if (state->cancelled) return;
            // Marks the timer as spent before `fire` runs, so dropping the handle from inside
            // `fire` finds nothing left to cancel.
            state->cancelled = true;
            // Measured after the lock is taken, so time spent waiting for it counts as lateness
            // too.
            NoteLateness(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            fire();
        };
        // Posted, not run in place: the caller may hold the lock that `run` takes, and it gets its
        // handle back before `fire` can run.
        if (delay <= Millis(0)) {
            asio::post(server.IoContext(), [run] { run({}); });
        } else {
            state->timer.expires_after(delay);
            state->timer.async_wait(run);
        }
        return std::make_unique<Handle>(state);
    }

    game::GameKnobs TakeKnobs(const std::function<void(game::GameKnobs&)>& use) override {
        game::GameKnobs out;
        server.UpdateKnobs([&](Knobs& k) {
            // `use` edits the live knobs and the copy is taken afterwards, so the result shows
            // those edits.
            use(k.game);
            out = k.game;
        });
        return out;
    }

    void RevokeTokensOf(int userId) override { server.RevokeTokensOf(userId); }

    // Under the service's lock.
    std::vector<double> lateness;

private:
    void NoteLateness(double ms) {
        // Bounded: past a million samples the oldest half goes.
        if (lateness.size() >= 1000000) lateness.erase(lateness.begin(), lateness.begin() + 500000);
        lateness.push_back(ms);
    }

    struct TimerState {
        explicit TimerState(asio::io_context& io) : timer(io) {}
        asio::steady_timer timer;
        bool cancelled = false;  // under the service's lock
    };
    // Cancelled under the service's lock (the engine holds it whenever it drops a timer).
    class Handle : public game::Timer {
    public:
        explicit Handle(std::shared_ptr<TimerState> state) : state(std::move(state)) {}
        // Dropping the handle cancels the timer, so the engine must keep it for as long as it
        // wants the call.
        ~Handle() override { Cancel(); }
        void Cancel() override {
            if (state->cancelled) return;
            state->cancelled = true;
            // The wait ends at once with operation_aborted; its handler then does nothing.
            asio::post(state->timer.get_executor(), [s = state] { s->timer.cancel(); });
        }

    private:
        std::shared_ptr<TimerState> state;
    };

    TestServer& server;
    std::mutex& mutex;
};

GameService::GameService(TestServer& server, AccountBook& book)
    : server(server), host(std::make_unique<Host>(server, mutex)),
      engine(std::make_unique<game::GameEngine>(*host, book)) {}

GameService::~GameService() {
    // Timers dropped with the engine run Cancel, whose flag may be touched only under this lock.
    std::lock_guard lock(mutex);
    engine.reset();
}

std::shared_ptr<GameService> GameService::Install(TestServer& server) {
    auto service = std::make_shared<GameService>(server, server.Accounts());
    // The server keeps these handlers, so they hold the service weakly: they do not keep it alive,
    // and do nothing once it is gone.
    std::weak_ptr<GameService> weak = service;
    for (const auto& action : game::GameEngine::Actions())
        server.OnAction(action, [weak, action](ClientContext& c, const std::string& data) {
            // Declared before the lock and so released after it. If this is the last owner, the
            // mutex is free again when the destructor locks it.
            auto self = weak.lock();
            if (!self) return;
            std::lock_guard lock(self->mutex);
            self->engine->Handle(c.Client(), action, data);
        });
    server.OnClientClosed([weak](const ClientInfo& client) {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard lock(self->mutex);
        self->engine->ClientClosed(client);
    });
    service->InstallRoutes();
    return service;
}

std::optional<std::string> GameService::RoomState(const std::string& roomId) {
    std::lock_guard lock(mutex);
    game::Room* room = engine->Rooms().Find(roomId);
    if (!room || room->Closed()) return std::nullopt;
    return room->State().dump();
}

std::string GameService::RoomsState() {
    std::lock_guard lock(mutex);
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (game::Room* room : engine->Rooms().All()) list.push_back(room->State());
    return list.dump();
}

GameService::Lateness GameService::TimerLateness() {
    std::vector<double> samples;
    {
        // Only the copy is made under the lock; sorting a long list does not hold up the engine.
        std::lock_guard lock(mutex);
        samples = host->lateness;
    }
    Lateness out;
    out.count = samples.size();
    if (samples.empty()) return out;
    std::sort(samples.begin(), samples.end());
    // With 4 sorted samples, q = 0.50 picks index 2 and 0.99 picks index 3 (3.96 cut down). The
    // min keeps the index inside the list.
    auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * samples.size()))]; };
    out.p50 = at(0.50);
    out.p99 = at(0.99);
    out.max = samples.back();
    return out;
}

void GameService::ResetTimerLateness() {
    std::lock_guard lock(mutex);
    host->lateness.clear();
}

std::string GameService::RoomOf(int userId) {
    std::lock_guard lock(mutex);
    game::Room* room = engine->Rooms().RoomOf(userId);
    return room ? room->Id() : "";
}

bool GameService::WaitForRoom(int userId, const std::function<bool(const nlohmann::json&)>& done,
                              std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // RoomOf and RoomState each take the lock briefly, so `done` runs without it and may call
        // the service. The room can vanish between the two calls, which counts as not yet done.
        std::string id = RoomOf(userId);
        if (!id.empty())
            if (auto state = RoomState(id))
                if (done(nlohmann::json::parse(*state))) return true;
        // Checked after the state, so even a zero timeout gets one look. The sleep blocks the
        // calling thread, so a wait on the I/O thread would hold up the very events it waits for.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace testserver

// The test server under load: 200 bot-only games at once (bots think 500 ms) on its one I/O
// thread, and how late its timers fire. Target: p99 lateness under 50 ms (optimised build).
// TESTSERVER_BENCH_SECONDS sets how long the games run (default 5).

#include "tools/testserver/src/GameService.h"
#include "tools/testserver/src/TestServer.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <thread>

namespace {

using testserver::game::GameEngine;
using testserver::game::Room;
using testserver::game::RoomSettings;

constexpr int GAMES = 200;

void BotOnlyGames(benchmark::State& state) {
    double seconds = 5;
    if (const char* given = std::getenv("TESTSERVER_BENCH_SECONDS")) seconds = std::max(0.5, std::atof(given));
    for (auto _ : state) {
        testserver::ServerConfig config;
        config.knobs.game.botDelayMs = 500;
        config.knobs.game.targetScore = 100000;  // games outlast the run
        config.knobs.game.seed = 11;
        testserver::TestServer server(config);
        server.Start();
        server.Games().Run([&](GameEngine& engine) {
            for (int i = 0; i < GAMES; ++i) {
                RoomSettings settings;
                settings.gameType = i % 2 ? "TELEPHONE" : "DOMINO101";
                settings.usersAmount = 2 + i % 3;
                settings.actionTime = 20;
                Room& room = engine.Rooms().Create(settings, 0);
                int first = 0;
                for (int seat = 0; seat < settings.usersAmount; ++seat) {
                    int bot = room.AddBot();
                    if (!first) first = bot;
                }
                // A bot manages each room: it starts the game once the seats are taken.
                room.BotCommand(first, "manage", 0);
            }
        });
        server.Games().ResetTimerLateness();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        auto lateness = server.Games().TimerLateness();
        int moves = server.Games().Run([](GameEngine& engine) {
            int steps = 0;
            for (Room* room : engine.Rooms().All()) steps += room->StepCount();
            return steps;
        });
        server.Stop();
        state.counters["timers"] = static_cast<double>(lateness.count);
        state.counters["p50_late_ms"] = lateness.p50;
        state.counters["p99_late_ms"] = lateness.p99;
        state.counters["max_late_ms"] = lateness.max;
        state.counters["steps_in_rounds"] = moves;
    }
}
BENCHMARK(BotOnlyGames)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

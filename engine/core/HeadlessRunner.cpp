/*
 * Steps an engine frame by frame, either by a fixed time or by the real time measured between
 * frames. The conditional runs test `done` before each frame, so a condition that already holds
 * costs none.
 */
#include "engine/core/HeadlessRunner.h"

#include <thread>

namespace engine {

HeadlessRunner::HeadlessRunner(Engine& engine, double frameSeconds) : engine(engine), frameSeconds(frameSeconds) {}

void HeadlessRunner::Step() { engine.Step(frameSeconds); }

void HeadlessRunner::Step(double seconds) { engine.Step(seconds); }

void HeadlessRunner::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessRunner::RunSeconds(double seconds) {
    // Counted on the unscaled clock, so a paused game (time scale 0) still ends the run.
    double end = engine.realTime + seconds;
    // The small margin absorbs rounding of the per-frame sum.
    while (engine.realTime + 1e-9 < end) Step();
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step();
    }
    // The last frame may have met the condition, so it is tested once more; with `maxFrames` 0
    // this is the only test.
    return done();
}

bool HeadlessRunner::RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                                  std::chrono::milliseconds pause) {
    using clock = std::chrono::steady_clock;
    auto start = clock::now();
    auto last = start;
    while (!done()) {
        auto now = clock::now();
        if (now - start > timeout) return false;
        std::this_thread::sleep_for(pause);
        now = clock::now();
        // The step covers the pause as well as the previous frame's work, so engine time follows
        // the real clock.
        engine.Step(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    return true;
}

void HeadlessRunner::RunReal(std::chrono::milliseconds duration, std::chrono::milliseconds pause) {
    using clock = std::chrono::steady_clock;
    auto end = clock::now() + duration;
    // The extra second lets the predicate end the run before the timeout can.
    RunUntilReal([&] { return clock::now() >= end; }, duration + std::chrono::seconds(1), pause);
}

}  // namespace engine

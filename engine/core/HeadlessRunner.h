#pragma once

#include "engine/core/Engine.h"

#include <chrono>
#include <functional>

namespace engine {

// Drives an engine without a window. The manual clock advances a fixed time per frame; the real
// clock variants measure real time between frames (for tests that wait on network peers).
// Main thread only.
class HeadlessRunner {
public:
    explicit HeadlessRunner(Engine& engine, double frameSeconds = 1.0 / 60.0);

    // One frame of the manual clock (or of `seconds`).
    void Step();
    void Step(double seconds);
    void RunFrames(int frames);
    // Runs frames of the manual clock until `seconds` have passed on it (unscaled: at a time
    // scale of 0.5 game time advances half as much).
    void RunSeconds(double seconds);
    // Runs manual-clock frames until `done` holds; false when `maxFrames` ran without it.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 600);
    // Runs frames timed by the real clock, pausing `pause` between them, until `done` holds or
    // `timeout` of real time passed (false then).
    bool RunUntilReal(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(2));
    // Runs real-clock frames for `duration`.
    void RunReal(std::chrono::milliseconds duration, std::chrono::milliseconds pause = std::chrono::milliseconds(2));

    Engine& GetEngine() { return engine; }

private:
    Engine& engine;
    double frameSeconds;
};

}  // namespace engine

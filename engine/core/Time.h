#pragma once

namespace engine {

// The frame clock of the current engine: scaled game time (follows the time scale) and real
// time (ignores it). Values are read from the engine that is running; zero without one.
// Main thread only.
class Time {
public:
    // Scaled seconds of the last frame.
    static double DeltaTime();
    // Real seconds of the last frame.
    static double UnscaledDeltaTime();
    // Scaled seconds since the engine started.
    static double Now();
    // Real seconds since the engine started.
    static double RealNow();
    static double TimeScale();
    // Sets the factor between real and game time (0 pauses game time); negative values count as 0.
    static void SetTimeScale(double scale);
    // Frames stepped so far; the first frame is 1.
    static long long FrameCount();
    // Scaled seconds between two fixed steps.
    static double FixedDeltaTime();
};

// The clock a timer counts in.
enum class Clock { Scaled, Real };

}  // namespace engine

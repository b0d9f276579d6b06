/*
 * Forwards each clock reading to the current engine, with a fixed fallback when there is none:
 * times and the frame count read 0, the time scale 1 and the fixed step 0.02.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

double Time::DeltaTime() { return Engine::Current() ? Engine::Current()->deltaTime : 0; }
double Time::UnscaledDeltaTime() { return Engine::Current() ? Engine::Current()->unscaledDeltaTime : 0; }
double Time::Now() { return Engine::Current() ? Engine::Current()->time : 0; }
double Time::RealNow() { return Engine::Current() ? Engine::Current()->realTime : 0; }
double Time::TimeScale() { return Engine::Current() ? Engine::Current()->timeScale : 1; }
void Time::SetTimeScale(double scale) {
    // Without a current engine the new scale is dropped, not kept for a later one.
    if (Engine::Current()) Engine::Current()->timeScale = std::max(0.0, scale);
}
long long Time::FrameCount() { return Engine::Current() ? Engine::Current()->frameCount : 0; }
double Time::FixedDeltaTime() { return Engine::Current() ? Engine::Current()->fixedDeltaTime : 0.02; }

}  // namespace engine

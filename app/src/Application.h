#pragma once

#include "app/src/AppSettings.h"

#include <functional>

namespace engine {
class Engine;
}

namespace app {

// Hands each setting to the layer that uses it (the program does this first).
void ApplySettings(const AppSettings& settings);

// Runs the program with its settings: builds the engine, registers the scenes, loads the
// start-up scene and steps frames until the application quits or the frame or time limit is
// reached. Returns the process exit code.
int RunApplication(const AppSettings& settings);

// Called before every frame with the running engine: a driver that steers the program as a
// player would (a benchmark's simulated input) and never draws or steps frames itself.
using FrameHook = std::function<void(engine::Engine&)>;
// RunApplication with `beforeFrame` called before every frame.
int RunApplication(const AppSettings& settings, const FrameHook& beforeFrame);

}  // namespace app

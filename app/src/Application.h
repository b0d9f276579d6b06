#pragma once

#include "app/src/AppSettings.h"

namespace app {

// Hands each setting to the layer that uses it (the program does this first).
void ApplySettings(const AppSettings& settings);

// Runs the program with its settings: builds the engine, registers the scenes, loads the
// start-up scene and steps frames until the application quits or the frame or time limit is
// reached. Returns the process exit code.
int RunApplication(const AppSettings& settings);

}  // namespace app

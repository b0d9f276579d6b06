#pragma once

#include "app/src/AppSettings.h"

namespace app {

// Runs the program with its settings: builds the engine, registers the scenes, loads the
// start-up scene and steps frames until the application quits or the frame or time limit is
// reached. Returns the process exit code.
int RunApplication(const AppSettings& settings);

}  // namespace app

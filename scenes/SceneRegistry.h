#pragma once

#include "engine/core/SceneManager.h"

namespace scenes {

// The name of the scene the program starts with.
inline constexpr const char* kStartScene = "ApplicationInstaller";

// Registers the builders of the program's four scenes: "DebugServer", "ApplicationInstaller",
// "MainMenu" and "Game".
void RegisterScenes(engine::SceneManager& scenes);

}  // namespace scenes

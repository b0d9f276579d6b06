#pragma once

namespace engine {

class Engine;

// Plugs the interface systems into an engine, in frame order: the event system (input phase),
// layout (layout phase) and the render system (render phase, drawing nothing until it is given a
// target). Also registers the sprites drawn by code. Main thread only.
void InstallUiSystems(Engine& engine);

}  // namespace engine

#pragma once

namespace engine {

// A part of the engine that plugs into the frame: input at the start, layout after the updates,
// drawing last (drawing only reads state). Owned by the Engine; main thread only.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Reads input and raises its events (start of the frame).
    virtual void OnInput() {}
    // Measures and arranges (after the updates and the scheduler).
    virtual void OnLayout() {}
    // Draws the frame; must not change game state.
    virtual void OnRender() {}
};

}  // namespace engine

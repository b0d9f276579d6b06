#pragma once

#include "engine/render/SurfaceRenderTarget.h"

#include <filesystem>
#include <memory>

namespace engine {

class Engine;

// Pictures of what the screen shows, with no window: lays out the loaded scenes of the engine
// and draws them into a software surface of the screen's size (Screen::SetSize first for other
// sizes). Works with no display at all. Main thread only.
class Screenshot {
public:
    // The frame as it would be shown now.
    static std::unique_ptr<SurfaceRenderTarget> Capture(Engine& engine);
    // Captures and writes a PNG; false (and a warning) when writing failed.
    static bool Save(Engine& engine, const std::filesystem::path& path);
};

}  // namespace engine

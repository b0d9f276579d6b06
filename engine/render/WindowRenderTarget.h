#pragma once

#include "engine/render/SdlRenderTarget.h"

#include <string>

struct SDL_Window;

namespace engine {

// A resizable SDL window and its renderer (accelerated with vsync when the system offers it,
// else software). Needs SDL's video subsystem to be initialised. Owns the window and renderer.
// Main thread only.
class WindowRenderTarget final : public SdlRenderTarget {
public:
    WindowRenderTarget(const std::string& title, int width, int height);
    ~WindowRenderTarget() override;

    // Whether the window and renderer were made.
    bool Ok() const { return window && Renderer(); }
    SDL_Window* Window() const { return window; }

private:
    SDL_Window* window = nullptr;
};

}  // namespace engine

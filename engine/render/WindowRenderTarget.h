#pragma once

#include "engine/render/SdlRenderTarget.h"

#include <string>

struct SDL_Window;

namespace engine {

// A resizable SDL window and its renderer: accelerated with vsync when the system has graphics
// hardware and a driver for it, else SDL's software renderer drawing straight into the window's
// surface (an OpenGL that rasterises in software costs several cores and some 50 MB of
// libraries for what the software renderer does with one core). The software window keeps its pixels between frames and shows only
// the damaged rectangles of a partial frame. Needs SDL's video subsystem to be initialised.
// Owns the window and renderer. Main thread only.
class WindowRenderTarget final : public SdlRenderTarget {
public:
    WindowRenderTarget(const std::string& title, int width, int height);
    ~WindowRenderTarget() override;

    // Whether the window and renderer were made.
    bool Ok() const { return window && Renderer(); }
    SDL_Window* Window() const { return window; }

protected:
    void Present(std::span<const PixelRect> damaged, bool whole) override;
    SDL_Surface* FramePixels() const override;

private:
    SDL_Window* window = nullptr;
};

}  // namespace engine

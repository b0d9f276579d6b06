#pragma once

#include "engine/render/SdlRenderTarget.h"

#include <filesystem>

struct SDL_Surface;

namespace engine {

// Draws into a software surface with no window and no display (SDL's software renderer), for
// screenshots and drawing tests. Owns the surface and its renderer. Main thread only.
class SurfaceRenderTarget final : public SdlRenderTarget {
public:
    SurfaceRenderTarget(int width, int height);
    ~SurfaceRenderTarget() override;

    // The pixel at (x, y) from the upper-left corner of the last frame.
    Color32 PixelAt(int x, int y) const;
    // Writes the surface as a PNG; false (and a warning) when it could not.
    bool SavePng(const std::filesystem::path& path) const;
    SDL_Surface* Surface() const { return surface; }

protected:
    SDL_Surface* FramePixels() const override { return surface; }

private:
    SDL_Surface* surface = nullptr;
};

}  // namespace engine

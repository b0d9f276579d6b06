/*
 * Draws into memory: the constructor makes a 32-bit surface with a software renderer on it and
 * passes that renderer to the base class through Attach. PixelAt and SavePng then read the
 * surface's memory directly, and both give up early when the surface could not be made.
 */
#include "engine/render/SurfaceRenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

#include <SDL2/SDL.h>

namespace engine {

SurfaceRenderTarget::SurfaceRenderTarget(int width, int height) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) Log::Warning(Format("Couldn't make a software renderer: {0}", SDL_GetError()));
    Attach(renderer, surface ? surface->format->format : 0);
}

SurfaceRenderTarget::~SurfaceRenderTarget() {
    // The order matters: textures belong to the renderer and the renderer draws into the surface,
    // so each goes before what it depends on.
    ReleaseTextures();
    if (Renderer()) SDL_DestroyRenderer(Renderer());
    if (surface) SDL_FreeSurface(surface);
}

Color32 SurfaceRenderTarget::PixelAt(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    // Rows lie pitch bytes apart, which may exceed width * 4. With a pitch of 40, pixel (2, 1)
    // starts at byte 48.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool SurfaceRenderTarget::SavePng(const std::filesystem::path& path) const {
    if (!surface) return false;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!PngFile::Write(surface, path)) {
        Log::Warning(Format("Couldn't write the screenshot '{0}': {1}", path.string(), SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace engine

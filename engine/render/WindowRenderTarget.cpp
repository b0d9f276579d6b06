#include "engine/render/WindowRenderTarget.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
namespace {

// Whether an OpenGL renderer rasterises on the processor (Mesa's llvmpipe and softpipe, or no
// driver at all): then the software renderer is the cheaper way to the same pixels.
bool RasterisesInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(GL_RENDERER)) : nullptr;
    if (!name) return true;
    return std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software");
}

// Whether the system has a graphics device an accelerated driver could use. Without one, trying
// OpenGL only loads Mesa's software rasteriser (some 50 MB of libraries that stay mapped).
bool GraphicsDevicePresent() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

WindowRenderTarget::WindowRenderTarget(const std::string& title, int width, int height) {
    // The window's surface is the display's own buffer, not one more texture of an OpenGL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Warning(Format("Couldn't open a window: {0}", SDL_GetError()));
        return;
    }
    SDL_Renderer* renderer = nullptr;
    if (GraphicsDevicePresent()) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (renderer && RasterisesInSoftware(renderer)) {
            SDL_DestroyRenderer(renderer);
            SDL_GL_UnloadLibrary();
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Warning(Format("Couldn't make a renderer for the window: {0}", SDL_GetError()));
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    Log::Info(Format("Window renderer: {0}", info.name ? info.name : "unknown"));
    std::uint32_t format = 0;
    if (info.flags & SDL_RENDERER_SOFTWARE)
        if (SDL_Surface* surface = SDL_GetWindowSurface(window)) format = surface->format->format;
    Attach(renderer, format);
}

WindowRenderTarget::~WindowRenderTarget() {
    ReleaseTextures();
    if (Renderer()) SDL_DestroyRenderer(Renderer());
    if (window) SDL_DestroyWindow(window);
}

SDL_Surface* WindowRenderTarget::FramePixels() const { return Software() && window ? SDL_GetWindowSurface(window) : nullptr; }

void WindowRenderTarget::Present(std::span<const PixelRect> damaged, bool whole) {
    if (!Software() || whole) {
        SDL_RenderPresent(Renderer());
        return;
    }
    // The software renderer draws into the window's surface; only the damaged part goes out.
    SDL_RenderFlush(Renderer());
    std::vector<SDL_Rect> rects;
    rects.reserve(damaged.size());
    for (const PixelRect& r : damaged) rects.push_back({r.x, r.y, r.width, r.height});
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace engine

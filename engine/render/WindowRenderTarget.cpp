#include "engine/render/WindowRenderTarget.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace engine {

WindowRenderTarget::WindowRenderTarget(const std::string& title, int width, int height) {
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::Warning(Format("Couldn't open a window: {0}", SDL_GetError()));
        return;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) Log::Warning(Format("Couldn't make a renderer for the window: {0}", SDL_GetError()));
    Attach(renderer);
}

WindowRenderTarget::~WindowRenderTarget() {
    ReleaseTextures();
    if (Renderer()) SDL_DestroyRenderer(Renderer());
    if (window) SDL_DestroyWindow(window);
}

}  // namespace engine

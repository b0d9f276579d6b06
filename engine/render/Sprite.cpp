/*
 * Holds a picture as one RGBA32 surface, present from the start or fetched from a loader on first
 * need. Both ways end in Adopt, which settles format and size, so PixelAt and Opaque can read four
 * bytes per pixel. Those readers call Surface() first, since that is what runs a waiting loader.
 */
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace engine {
namespace {
// Starts at 1, so the 0 of a default texture key matches no sprite.
std::atomic<std::uint64_t> nextSpriteId{1};
}

// With a null source the size is still 0 here, so Adopt makes a 1 x 1 transparent picture.
Sprite::Sprite(std::string name, SDL_Surface* source, glm::vec4 border)
    : name(std::move(name)), border(border), id(nextSpriteId++) {
    Adopt(source);
}

Sprite::Sprite(std::string name, int width, int height, glm::vec4 border, Loader load, std::optional<bool> known)
    : name(std::move(name)), load(std::move(load)), width(width), height(height), border(border), id(nextSpriteId++),
      opaque(known ? static_cast<int>(*known) : -1) {}

void Sprite::Adopt(SDL_Surface* source) const {
    surface = source;
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    // Reached when the source was null or its conversion failed: a transparent picture of the
    // promised size stands in.
    if (!surface) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) std::memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * surface->h);
    }
    width = surface ? surface->w : 0;
    height = surface ? surface->h : 0;
}

SDL_Surface* Sprite::Surface() const {
    if (!surface && load) {
        // The loader is taken out before it runs, so it runs once even if it yields null.
        Loader made = std::move(load);
        load = nullptr;
        Adopt(made());
    }
    return surface;
}

Sprite::~Sprite() {
    if (surface) SDL_FreeSurface(surface);
}

std::shared_ptr<Sprite> Sprite::Blank(std::string name, int width, int height, glm::vec4 border) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) std::memset(s->pixels, 0, static_cast<std::size_t>(s->pitch) * s->h);
    return std::make_shared<Sprite>(std::move(name), s, border);
}

int Sprite::Width() const { return width; }
int Sprite::Height() const { return height; }

Color32 Sprite::PixelAt(int x, int y) const {
    Surface();
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    // Rows are pitch bytes apart, which may exceed 4 * width: with a pitch of 16, pixel (2, 1)
    // starts at byte 24.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    const std::uint8_t* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool Sprite::Opaque() const {
    // -1 means not yet known; 0 and 1 are final answers.
    if (opaque >= 0) return opaque == 1;
    opaque = 1;
    Surface();
    for (int y = 0; surface && y < surface->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x)
            if (row[4 * x + 3] != 255) {
                opaque = 0;
                break;
            }
    }
    return opaque == 1;
}

}  // namespace engine

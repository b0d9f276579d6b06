#include "engine/render/SurfaceRenderTarget.h"
#include "engine/render/Sprites.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

using engine::Color32;
using engine::PixelRect;

constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

// Fills a surface with the same noise, every channel and the unused byte too.
void Noise(SDL_Surface* surface) {
    std::mt19937 random(7);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    for (int i = 0; i < surface->w * surface->h; ++i) pixels[i] = static_cast<std::uint32_t>(random());
}

// A see-through plain colour, drawn as the canvas draws it (an upright quad of the white sprite),
// lands on the pixels where SDL's own blended fill would put it, with the same values.
TEST(SoftwareFill, ASeeThroughColourBlendsAsSdlsBlendedFillDoes) {
    struct Case {
        std::string what;
        Color32 colour;
        PixelRect rect;
        std::optional<PixelRect> clip;
    };
    const Case cases[] = {
        {"the start-up overlay's shade", {0, 0, 0, 110}, {0, 0, WIDTH, HEIGHT}, std::nullopt},
        {"a faint colour", {200, 30, 90, 1}, {5, 7, 40, 30}, std::nullopt},
        {"half a colour", {255, 255, 255, 128}, {10, 3, 50, 50}, std::nullopt},
        {"almost opaque", {17, 240, 60, 254}, {0, 0, 30, 20}, std::nullopt},
        {"partly off the frame", {90, 90, 200, 77}, {-10, 50, 40, 40}, std::nullopt},
        {"inside a clip", {250, 120, 0, 140}, {0, 0, WIDTH, HEIGHT}, PixelRect{20, 10, 30, 25}},
        {"an odd number of pixels wide from an odd column", {60, 200, 10, 90}, {3, 5, 33, 21}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
        Noise(target.Surface());
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, target.Surface()->format->format);
        ASSERT_NE(expected, nullptr);
        Noise(expected);

        target.SetClip(c.clip);
        const float x0 = static_cast<float>(c.rect.x), x1 = static_cast<float>(c.rect.Right());
        const float y0 = static_cast<float>(c.rect.y), y1 = static_cast<float>(c.rect.Bottom());
        // Lower-left, upper-left, upper-right, lower-right; a corner's pixel is its floor, the far
        // edges' pixels are covered too, as SDL's triangles cover them.
        const std::array<engine::Vertex, 4> corners{{{{x0, y1 - 1}, c.colour, {0, 1}},
                                                     {{x0, y0}, c.colour, {0, 0}},
                                                     {{x1 - 1, y0}, c.colour, {1, 0}},
                                                     {{x1 - 1, y1 - 1}, c.colour, {1, 1}}}};
        target.DrawQuad(engine::Sprites::White(), corners);
        target.SetClip(std::nullopt);
        target.EndFrame();

        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        ASSERT_NE(sdl, nullptr);
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        if (c.clip) {
            SDL_Rect clip{c.clip->x, c.clip->y, c.clip->width, c.clip->height};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        SDL_SetRenderDrawColor(sdl, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_Rect rect{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        SDL_RenderFillRect(sdl, &rect);
        SDL_RenderFlush(sdl);

        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            different += std::memcmp(static_cast<const std::uint8_t*>(target.Surface()->pixels) + y * target.Surface()->pitch,
                                     static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch, 4 * WIDTH) != 0;
        EXPECT_EQ(different, 0) << "rows that differ from SDL's blended fill";
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

}  // namespace

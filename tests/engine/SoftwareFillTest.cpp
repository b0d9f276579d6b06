/*
 * Compares the engine's software drawing with SDL's software renderer, pixel for pixel. Each case
 * fills two surfaces of one format with identical noise, draws a quad on the first through the
 * render target and the equivalent SDL operation on the second, then compares the rows byte by
 * byte. The first test covers plain blended colours, the second sprites tinted by a colour and
 * alpha, including scaled, partial and clipped copies. The order inside a case matters: both
 * surfaces need their noise before drawing, and both drawings must be finished before the
 * comparison.
 */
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

// The frame is small, but the cases rely on its size: some rectangles deliberately cross its
// edges, such as the one starting at x = -10.
constexpr int WIDTH = 96;
constexpr int HEIGHT = 64;

// Fills a surface with the same noise, every channel and the unused byte too.
void Noise(SDL_Surface* surface) {
    // The fixed seed makes each call produce the same sequence, so two surfaces of equal size
    // start out identical.
    std::mt19937 random(7);
    auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
    // Pixels are written as one unbroken run that ignores the pitch, so this needs a 32-bit
    // surface whose rows have no padding.
    for (int i = 0; i < surface->w * surface->h; ++i) pixels[i] = static_cast<std::uint32_t>(random());
}

// A see-through plain colour, drawn as the canvas draws it (an upright quad of the white sprite),
// lands on the pixels where SDL's own blended fill would put it, with the same values.
TEST(SoftwareFill, ASeeThroughColourBlendsAsSdlsBlendedFillDoes) {
    // The rectangle is in frame pixels and may reach outside the frame; an empty clip leaves the
    // whole frame open.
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
        // Taking the target's own format gives both surfaces the same byte order, which the raw
        // row comparison depends on.
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, target.Surface()->format->format);
        ASSERT_NE(expected, nullptr);
        Noise(expected);

        target.SetClip(c.clip);
        // The far edges are exclusive here, and the corners below subtract one: the rectangle {5,
        // 7, 40, 30} has edges 45 and 37, so its last covered pixel is (44, 36).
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
        // SDL's default draw mode overwrites the destination, alpha or not, so blending has to be
        // switched on before the fill.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        if (c.clip) {
            SDL_Rect clip{c.clip->x, c.clip->y, c.clip->width, c.clip->height};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        SDL_SetRenderDrawColor(sdl, c.colour.r, c.colour.g, c.colour.b, c.colour.a);
        SDL_Rect rect{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        SDL_RenderFillRect(sdl, &rect);
        // SDL may queue render commands; without the flush the surface could still hold bare noise
        // when it is compared.
        SDL_RenderFlush(sdl);

        // Counts differing rows, not pixels. Going row by row lets each surface use its own pitch
        // and keeps any row padding out of the comparison.
        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            different += std::memcmp(static_cast<const std::uint8_t*>(target.Surface()->pixels) + y * target.Surface()->pitch,
                                     static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch, 4 * WIDTH) != 0;
        EXPECT_EQ(different, 0) << "rows that differ from SDL's blended fill";
        // The renderer draws into this surface, so it has to go before the surface is freed.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

}  // namespace

namespace {

// A sprite whose every texel differs, with see-through and transparent parts (or none).
std::shared_ptr<engine::Sprite> Speckled(int w, int h, bool opaque) {
    auto sprite = engine::Sprite::Blank(opaque ? "opaque" : "speckled", w, h);
    // A fixed seed again, so a given size and opacity produce the same sprite on each run.
    std::mt19937 random(11);
    SDL_Surface* s = sprite->Surface();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows are found through the pitch, and each texel takes four bytes with alpha last.
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(random());
            // Mixes the three kinds of alpha in a pattern: texel (0, 0) is clear because its sum
            // divides by 5, (1, 0) is opaque because its product is 0, and (1, 1) gets a random
            // value. The generator advances for alpha only in the random case.
            p[3] = opaque ? 255 : static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : random());
        }
    return sprite;
}

// An upright copy whose colour or alpha is modulated lands on the pixels SDL's renderer gave it,
// with the same values: a texture of the size shown, copied with colour and alpha modulation.
TEST(SoftwareFill, AModulatedUprightCopyBlendsAsSdlsCopyDoes) {
    // The source is a part of the sprite in texels and the destination is where it lands in frame
    // pixels; when their sizes differ, the copy is scaled.
    struct Case {
        std::string what;
        bool opaque;
        Color32 tint;
        PixelRect to;
        PixelRect source;
        std::optional<PixelRect> clip;
    };
    // Serves both as the size of the sprite that is made and as the source of the cases that show
    // all of it.
    const PixelRect whole{0, 0, 24, 16};
    const Case cases[] = {
        {"see-through", false, {255, 255, 255, 120}, {10, 8, 24, 16}, whole, std::nullopt},
        {"a colour", false, {40, 200, 90, 255}, {10, 8, 24, 16}, whole, std::nullopt},
        {"a colour, see-through", false, {250, 10, 90, 77}, {3, 5, 24, 16}, whole, std::nullopt},
        {"an opaque sprite in a see-through colour (a panel's shade)", true, {0, 0, 0, 120}, {10, 8, 24, 16}, whole, std::nullopt},
        {"enlarged", false, {200, 200, 255, 200}, {0, 0, 60, 37}, whole, std::nullopt},
        {"shrunk", false, {90, 255, 255, 255}, {20, 20, 13, 9}, whole, std::nullopt},
        {"a part (a slice of a panel)", false, {30, 30, 30, 140}, {40, 30, 30, 8}, PixelRect{4, 4, 16, 8}, std::nullopt},
        {"clipped and partly off the frame", false, {255, 128, 0, 100}, {80, 50, 40, 30}, whole, PixelRect{85, 40, 30, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto sprite = Speckled(whole.width, whole.height, c.opaque);
        engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
        Noise(target.Surface());
        SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, target.Surface()->format->format);
        ASSERT_NE(expected, nullptr);
        Noise(expected);

        target.SetClip(c.clip);
        // Texture coordinates are fractions of the sprite: the source {4, 4, 16, 8} in a 24 by 16
        // sprite runs from 4/24 to 20/24 across and from 0.25 to 0.75 down.
        const float u0 = static_cast<float>(c.source.x) / whole.width, u1 = static_cast<float>(c.source.Right()) / whole.width;
        const float v0 = static_cast<float>(c.source.y) / whole.height, v1 = static_cast<float>(c.source.Bottom()) / whole.height;
        // The last covered pixel is already taken here, so the corners need no further
        // subtraction: a destination 30 wide from x = 40 ends at 69.
        const float x0 = static_cast<float>(c.to.x), x1 = static_cast<float>(c.to.Right() - 1);
        const float y0 = static_cast<float>(c.to.y), y1 = static_cast<float>(c.to.Bottom() - 1);
        const std::array<engine::Vertex, 4> corners{{{{x0, y1}, c.tint, {u0, v1}},
                                                     {{x0, y0}, c.tint, {u0, v0}},
                                                     {{x1, y0}, c.tint, {u1, v0}},
                                                     {{x1, y1}, c.tint, {u1, v1}}}};
        target.DrawQuad(sprite, corners);
        target.SetClip(std::nullopt);
        target.EndFrame();

        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
        ASSERT_NE(sdl, nullptr);
        // The texture has the size shown, not the size of the source, so any scaling happens in
        // the blit below and the render copy maps texels to pixels one to one. Streaming access is
        // what allows it to be locked.
        SDL_Texture* texture = SDL_CreateTexture(sdl, expected->format->format, SDL_TEXTUREACCESS_STREAMING, c.to.width, c.to.height);
        SDL_Surface* texels = nullptr;
        ASSERT_EQ(SDL_LockTextureToSurface(texture, nullptr, &texels), 0);
        // Without this the blit would blend the sprite into the texture's pixels instead of
        // copying colour and alpha as they are. The sprite is made anew for each case, so the
        // setting does not reach the next one.
        SDL_SetSurfaceBlendMode(sprite->Surface(), SDL_BLENDMODE_NONE);
        SDL_Rect from{c.source.x, c.source.y, c.source.width, c.source.height};
        // Both dimensions must match for the plain blit; the 16 by 8 panel slice shown 30 by 8 is
        // stretched in width only and still takes the scaled path.
        if (c.to.width == c.source.width && c.to.height == c.source.height) SDL_BlitSurface(sprite->Surface(), &from, texels, nullptr);
        else SDL_BlitScaled(sprite->Surface(), &from, texels, nullptr);
        // Pixels written under the lock reach the texture with the unlock, which therefore
        // precedes the copy.
        SDL_UnlockTexture(texture);
        SDL_SetTextureColorMod(texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(texture, c.tint.a);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        if (c.clip) {
            SDL_Rect clip{c.clip->x, c.clip->y, c.clip->width, c.clip->height};
            SDL_RenderSetClipRect(sdl, &clip);
        }
        SDL_Rect to{c.to.x, c.to.y, c.to.width, c.to.height};
        // No source rectangle means the whole texture, which is exactly as large as the
        // destination.
        SDL_RenderCopy(sdl, texture, nullptr, &to);
        SDL_RenderFlush(sdl);

        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            different += std::memcmp(static_cast<const std::uint8_t*>(target.Surface()->pixels) + y * target.Surface()->pitch,
                                     static_cast<const std::uint8_t*>(expected->pixels) + y * expected->pitch, 4 * WIDTH) != 0;
        EXPECT_EQ(different, 0) << "rows that differ from SDL's modulated copy";
        // Taken down in reverse order of dependence: texture, then renderer, then the surface it
        // drew into.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(expected);
    }
}

}  // namespace

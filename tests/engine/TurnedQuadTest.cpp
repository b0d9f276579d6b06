#include "engine/render/SurfaceRenderTarget.h"
#include "engine/render/Sprite.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace {

using engine::Color32;
using engine::PixelRect;
using engine::Vertex;

constexpr int WIDTH = 160;
constexpr int HEIGHT = 128;
constexpr Color32 WHITE{255, 255, 255, 255};

void Noise(SDL_Surface* surface) {
    std::mt19937 random(3);
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) row[x] = static_cast<std::uint32_t>(random()) | 0xFF000000u;
    }
}

// A picture in which a texel off by one shows: every texel differs from its neighbours, with a
// see-through border and transparent holes.
std::shared_ptr<engine::Sprite> Busy(int w, int h) {
    auto sprite = engine::Sprite::Blank("busy", w, h);
    SDL_Surface* s = sprite->Surface();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            p[2] = static_cast<std::uint8_t>((x ^ y) * 16);
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            p[3] = edge ? 90 : ((x / 5 + y / 7) % 4 == 0 ? 0 : 255);
        }
    return sprite;
}

// A smooth opaque picture, where a texel off by one changes a pixel by a few levels at most.
std::shared_ptr<engine::Sprite> Smooth(int w, int h) {
    auto sprite = engine::Sprite::Blank("smooth", w, h);
    SDL_Surface* s = sprite->Surface();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 2);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = 128;
            p[3] = 255;
        }
    return sprite;
}

struct Quad {
    glm::vec2 centre;
    glm::vec2 size;
    float degrees;
    bool mirrored = false;
    Color32 colour = WHITE;
    glm::vec2 uvMin{0, 0}, uvMax{1, 1};
};

// Lower-left, upper-left, upper-right, lower-right, as the canvas gives a quad.
std::array<Vertex, 4> Corners(const Quad& q) {
    float r = glm::radians(q.degrees);
    glm::vec2 ax(std::cos(r), std::sin(r)), ay(-std::sin(r), std::cos(r));
    float sx = q.mirrored ? -1.0f : 1.0f;
    auto at = [&](float x, float y) { return q.centre + ax * (x * sx * q.size.x * 0.5f) + ay * (y * q.size.y * 0.5f); };
    return {{{at(-1, 1), q.colour, {q.uvMin.x, q.uvMax.y}},
             {at(-1, -1), q.colour, {q.uvMin.x, q.uvMin.y}},
             {at(1, -1), q.colour, {q.uvMax.x, q.uvMin.y}},
             {at(1, 1), q.colour, {q.uvMax.x, q.uvMax.y}}}};
}

struct Drawn {
    std::unique_ptr<engine::SurfaceRenderTarget> ours;
    SDL_Surface* theirs = nullptr;
    ~Drawn() { SDL_FreeSurface(theirs); }

    // The largest difference of a colour channel at (x, y), and whether one of SDL's pixels
    // next to it (or it) has the same colour to within `levels`.
    int Difference(int x, int y, int dx = 0, int dy = 0) const {
        const SDL_Surface* a = ours->Surface();
        const auto* p = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + 4 * x;
        const auto* q = static_cast<const std::uint8_t*>(theirs->pixels) + (y + dy) * theirs->pitch + 4 * (x + dx);
        int d = 0;
        for (int k = 0; k < 4; ++k) d = std::max(d, std::abs(p[k] - q[k]));
        return d;
    }
    bool NearOneOfSdls(int x, int y, int levels) const {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < WIDTH && y + dy < HEIGHT && Difference(x, y, dx, dy) <= levels) return true;
        return false;
    }
    int DifferentPixels() const {
        int n = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) n += Difference(x, y) != 0;
        return n;
    }
};

// Draws the quad with the render target and, over the same pixels, as SDL's software renderer
// draws two textured triangles of the same corners (what the target used to hand it).
std::unique_ptr<Drawn> DrawBoth(const engine::SpriteHandle& sprite, const Quad& quad, std::optional<PixelRect> clip = std::nullopt) {
    auto drawn = std::make_unique<Drawn>();
    drawn->ours = std::make_unique<engine::SurfaceRenderTarget>(WIDTH, HEIGHT);
    Noise(drawn->ours->Surface());
    drawn->theirs = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, drawn->ours->Surface()->format->format);
    Noise(drawn->theirs);
    const auto corners = Corners(quad);
    drawn->ours->SetClip(clip);
    drawn->ours->DrawQuad(sprite, corners);
    drawn->ours->SetClip(std::nullopt);
    drawn->ours->EndFrame();

    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(drawn->theirs);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(sdl, sprite->Surface());
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (clip) {
        SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(sdl, &r);
    }
    // Six corners, each drawn once: SDL draws four shared corners of an upright quad as a copy.
    const std::array<Vertex, 6> two{corners[0], corners[1], corners[2], corners[0], corners[2], corners[3]};
    static constexpr int order[6] = {0, 1, 2, 3, 4, 5};
    const auto* base = reinterpret_cast<const std::uint8_t*>(two.data());
    SDL_RenderGeometryRaw(sdl, texture, reinterpret_cast<const float*>(base + offsetof(Vertex, position)), sizeof(Vertex),
                          reinterpret_cast<const SDL_Color*>(base + offsetof(Vertex, color)), sizeof(Vertex),
                          reinterpret_cast<const float*>(base + offsetof(Vertex, uv)), sizeof(Vertex), 6, order, 6, sizeof(int));
    SDL_RenderFlush(sdl);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(sdl);
    return drawn;
}

// Turned, mirrored and slanted sprites are blended straight into the frame; every pixel is the
// one SDL's triangles gave: the same corners, texels, colour sums and edges.
TEST(TurnedQuad, DrawsThePixelsSdlsTrianglesDrew) {
    auto sprite = Busy(64, 96);
    struct Case {
        std::string what;
        Quad quad;
        std::optional<PixelRect> clip;
    };
    const Case cases[] = {
        {"a small turn", {{80, 64}, {50, 80}, 0.16f}},
        {"fifteen degrees", {{80.3f, 63.6f}, {50, 80}, 15}},
        {"forty-five degrees, tinted", {{80, 64}, {50, 80}, 45, false, {200, 120, 60, 255}}},
        {"forty-five degrees, see-through and tinted", {{80, 64}, {50, 80}, 45, false, {90, 255, 200, 77}}},
        {"a quarter turn", {{80, 64}, {50, 80}, 90}},
        {"a hair off a quarter turn", {{80, 64}, {50, 80}, 90.001f}},
        {"mirrored, upright", {{80, 64}, {50, 80}, 0, true}},
        {"mirrored and turned, see-through", {{80, 64}, {50, 80}, 200, true, {255, 255, 255, 130}}},
        {"enlarged", {{80, 64}, {140, 200}, 10}},
        {"part of the sprite", {{80, 64}, {60, 60}, 30, false, WHITE, {0.25f, 0.5f}, {0.75f, 1.0f}}},
        {"inside a clip", {{80, 64}, {50, 80}, 60}, PixelRect{70, 40, 30, 50}},
        {"partly off the frame", {{10, 120}, {50, 80}, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto drawn = DrawBoth(sprite, c.quad, c.clip);
        EXPECT_EQ(drawn->DifferentPixels(), 0);
    }
}

// A sprite shown turned at a small share of its size reads a copy of about that size, made once:
// each pixel is one SDL's triangles gave there or next to it.
TEST(TurnedQuad, ASpriteShownSmallSamplesACopyOfAboutItsSize) {
    auto sprite = Smooth(128, 256);
    engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
    std::size_t held = 0;
    for (float degrees : {10.0f, 37.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        const Quad quad{{80, 64}, {37.3f, 74.7f}, degrees};
        auto drawn = DrawBoth(sprite, quad);
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) ASSERT_TRUE(drawn->NearOneOfSdls(x, y, 8)) << x << "," << y;
        target.DrawQuad(sprite, Corners(quad));
        target.EndFrame();
        if (held == 0) held = target.CachedTextureBytes();
        EXPECT_EQ(target.CachedTextureBytes(), held) << "one copy for every turn";
    }
    EXPECT_LT(held, std::size_t{128 * 256 * 4 / 4});
}

// Corners no drawing could have (not numbers, far out of any frame, all in one point) draw
// nothing and never crash; nothing lands outside the clip.
TEST(TurnedQuad, BadCornersDrawNothingAndTheClipHolds) {
    auto sprite = Busy(16, 16);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
    Noise(target.Surface());
    SDL_Surface* before = SDL_ConvertSurface(target.Surface(), target.Surface()->format, 0);
    const PixelRect clip{20, 20, 40, 30};
    target.SetClip(clip);
    auto draw = [&](std::array<Vertex, 4> corners) { target.DrawQuad(sprite, corners); };
    auto turned = Corners({{40, 35}, {200, 200}, 30});
    draw(turned);
    for (glm::vec2 bad : {glm::vec2(nan, 3), glm::vec2(inf, 0), glm::vec2(1e30f, -1e30f)}) {
        auto corners = turned;
        corners[2].position = bad;
        draw(corners);
        corners = turned;
        for (Vertex& v : corners) v.position += bad;
        draw(corners);
    }
    auto point = turned;
    for (Vertex& v : point) v.position = {30, 30};
    draw(point);
    const Vertex fan[3] = {{{nan, nan}, WHITE, {0, 0}}, {{10, 10}, WHITE, {1, 0}}, {{50, 90}, WHITE, {1, 1}}};
    target.DrawTriangles(sprite, fan, {});
    target.SetClip(std::nullopt);
    target.EndFrame();
    int changedInside = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            bool same = std::memcmp(static_cast<const std::uint8_t*>(target.Surface()->pixels) + y * target.Surface()->pitch + 4 * x,
                                    static_cast<const std::uint8_t*>(before->pixels) + y * before->pitch + 4 * x, 4) == 0;
            bool inside = x >= clip.x && x < clip.Right() && y >= clip.y && y < clip.Bottom();
            if (!inside) ASSERT_TRUE(same) << x << "," << y;
            changedInside += !same;
        }
    EXPECT_GT(changedInside, clip.Area() / 2) << "the turned sprite covers the clip";
    SDL_FreeSurface(before);
}

}  // namespace

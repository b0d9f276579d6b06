#include "engine/render/SdlRenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/ParallelogramFill.h"
#include "engine/render/Sprites.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {
namespace {

constexpr float MAX_SOFTWARE_EDGE = 256.0f;
constexpr float MAX_TRIANGLE_COORDINATE = 1 << 16;
// Textures of sizes not drawn for this many frames are dropped (an animated size makes many).
constexpr long long UNUSED_FRAMES = 300;
constexpr long long SWEEP_FRAMES = 120;
// A turned quad showing a sprite at under this share of its size samples a smaller copy.
constexpr double SAMPLE_SHRINK_BELOW = 0.75;
// Sizes of those copies step by a quarter octave, so that a quad whose size moves makes few.
constexpr double SHRINK_STEPS_PER_OCTAVE = 4.0;

Vertex Middle(const Vertex& a, const Vertex& b) {
    auto mix = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x + y + 1) / 2); };
    return {(a.position + b.position) * 0.5f, {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
            (a.uv + b.uv) * 0.5f};
}

// A texel coordinate that is a whole number (to within rounding), or -1.
int WholeTexel(float uv, int size) {
    float texel = uv * static_cast<float>(size);
    float whole = std::round(texel);
    return std::abs(texel - whole) < 0.01f ? static_cast<int>(whole) : -1;
}

// The pixel a triangle corner lands in, as SDL's rasteriser places it.
int RoundPixel(float x) { return static_cast<int>(std::floor(x)); }

// The format with per-pixel alpha that matches an opaque 32-bit format.
std::uint32_t WithAlpha(std::uint32_t format) {
    switch (format) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888: return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888: return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_RGBA8888: return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
        case SDL_PIXELFORMAT_BGRA8888: return SDL_PIXELFORMAT_BGRA8888;
        default: return SDL_PIXELFORMAT_ARGB8888;
    }
}

bool Opaque(const SDL_Surface* surface, const PixelRect& r) {
    for (int y = r.y; y < r.Bottom(); ++y) {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch + 4 * r.x;
        for (int x = 0; x < r.width; ++x)
            if (p[4 * x + 3] != 255) return false;
    }
    return true;
}

bool IsWhite(Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// Whether each channel of a 32-bit format is one whole byte, so that a fill can work byte by byte.
bool ByteChannels(const SDL_PixelFormat* f) {
    if (SDL_BYTEORDER != SDL_LIL_ENDIAN || f->BytesPerPixel != 4) return false;
    auto whole = [](std::uint32_t mask, std::uint8_t shift) { return mask == 0 || (shift % 8 == 0 && mask == 0xFFu << shift); };
    return whole(f->Rmask, f->Rshift) && whole(f->Gmask, f->Gshift) && whole(f->Bmask, f->Bshift) && whole(f->Amask, f->Ashift);
}

// Multiplies the colour channels of a 32-bit surface by `tint` as SDL's colour modulation does,
// so that copying the result draws what copying the original with that modulation would.
void MultiplyColour(SDL_Surface* surface, Color32 tint) {
    const SDL_PixelFormat* f = surface->format;
    const std::uint32_t keep = ~(f->Rmask | f->Gmask | f->Bmask);
    auto scale = [](std::uint32_t channel, std::uint8_t by) { return channel * by / 255u; };
    for (int y = 0; y < surface->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            std::uint32_t p = row[x];
            std::uint32_t r = scale((p & f->Rmask) >> f->Rshift, tint.r);
            std::uint32_t g = scale((p & f->Gmask) >> f->Gshift, tint.g);
            std::uint32_t b = scale((p & f->Bmask) >> f->Bshift, tint.b);
            row[x] = (p & keep) | (r << f->Rshift) | (g << f->Gshift) | (b << f->Bshift);
        }
    }
}

}  // namespace

std::size_t SdlRenderTarget::TextureKeyHash::operator()(const TextureKey& k) const noexcept {
    std::uint64_t h = k.sprite * 0x9E3779B97F4A7C15ull;
    int tint = k.tint.r << 16 | k.tint.g << 8 | k.tint.b;
    for (int v : {k.source.x, k.source.y, k.source.width, k.source.height, k.size.x, k.size.y, tint})
        h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

SdlRenderTarget::~SdlRenderTarget() { ReleaseTextures(); }

void SdlRenderTarget::Attach(SDL_Renderer* value, std::uint32_t targetFormat) {
    renderer = value;
    format = targetFormat;
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderTarget::ReleaseTextures() {
    for (auto& [_, cached] : textures)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    textures.clear();
    for (auto& [_, copy] : scaledTexels) SDL_FreeSurface(copy.surface);
    scaledTexels.clear();
    textureBytes = 0;
}

glm::ivec2 SdlRenderTarget::PixelSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

void SdlRenderTarget::BeginFrame(const Color& color) {
    if (!renderer) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    clip.reset();
    clipKnown = true;
    Color32 c = Color32::From(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderTarget::SetClip(const std::optional<PixelRect>& value) {
    if (!renderer || (clipKnown && value == clip)) return;
    clip = value;
    clipKnown = true;
    if (!value) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r{value->x, value->y, std::max(0, value->width), std::max(0, value->height)};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderTarget::ClearRect(const PixelRect& rect, const Color& color) {
    if (!renderer) return;
    SetClip(rect);
    Color32 c = Color32::From(color);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_Rect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRect(renderer, &r);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

const SdlRenderTarget::CachedTexture* SdlRenderTarget::TextureFor(const SpriteHandle& sprite, const PixelRect& source,
                                                                  glm::ivec2 size, Color32 tint) {
    tint.a = 255;
    TextureKey key{sprite->Id(), source, size, tint};
    auto it = textures.find(key);
    if (it != textures.end()) {
        it->second.lastUsed = frame;
        return it->second.texture ? &it->second : nullptr;
    }
    SDL_Surface* pixels = sprite->Surface();
    if (!pixels || source.Right() > pixels->w || source.Bottom() > pixels->h) return nullptr;
    CachedTexture cached;
    cached.sprite = sprite;
    cached.lastUsed = frame;
    bool whole = source == PixelRect{0, 0, sprite->Width(), sprite->Height()} && size == glm::ivec2(source.width, source.height);
    if (!software || format == 0) {
        cached.texture = whole ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
        cached.opaque = false;
    } else {
        // A whole sprite's opacity is found once, for every size and tint it is drawn at.
        cached.opaque = source == PixelRect{0, 0, sprite->Width(), sprite->Height()} ? sprite->Opaque() : Opaque(pixels, source);
        std::uint32_t textureFormat = cached.opaque ? format : WithAlpha(format);
        // The sprite's pixels go straight into the texture's own: a window-sized backdrop made
        // through a scratch surface would cost a second buffer of its size and a copy of it.
        cached.texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, size.x, size.y);
        SDL_Surface* made = nullptr;
        if (cached.texture && SDL_LockTextureToSurface(cached.texture, nullptr, &made) == 0) {
            // A copy, not a blend: the texture holds the sprite's own pixels (scaled, nearest).
            SDL_BlendMode was = SDL_BLENDMODE_BLEND;
            SDL_GetSurfaceBlendMode(pixels, &was);
            SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
            SDL_Rect from{source.x, source.y, source.width, source.height};
            if (size == glm::ivec2(source.width, source.height)) SDL_BlitSurface(pixels, &from, made, nullptr);
            else SDL_BlitScaled(pixels, &from, made, nullptr);
            SDL_SetSurfaceBlendMode(pixels, was);
            if (!IsWhite(tint)) MultiplyColour(made, tint);
            SDL_UnlockTexture(cached.texture);
        } else if (cached.texture) {
            SDL_DestroyTexture(cached.texture);
            cached.texture = nullptr;
        }
        cached.bytes = static_cast<std::size_t>(size.x) * size.y * 4;
    }
    if (!cached.texture) {
        Log::Warning(Format("Couldn't make a texture for sprite '{0}': {1}", sprite->Name(), SDL_GetError()));
    } else {
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        textureBytes += cached.bytes;
    }
    auto [placed, _] = textures.emplace(key, std::move(cached));
    return placed->second.texture ? &placed->second : nullptr;
}

SDL_Texture* SdlRenderTarget::WholeTexture(const SpriteHandle& sprite) {
    const SpriteHandle& source = sprite ? sprite : Sprites::White();
    const CachedTexture* cached = TextureFor(source, {0, 0, source->Width(), source->Height()}, {source->Width(), source->Height()});
    return cached ? cached->texture : nullptr;
}

std::optional<SdlRenderTarget::Upright> SdlRenderTarget::PlaceUpright(const SpriteHandle& sprite,
                                                                      std::span<const Vertex, 4> c) const {
    // Corners: lower-left, upper-left, upper-right, lower-right; upright and not mirrored.
    if (c[0].position.x != c[1].position.x || c[2].position.x != c[3].position.x ||
        c[0].position.y != c[3].position.y || c[1].position.y != c[2].position.y)
        return std::nullopt;
    if (c[1].position.x >= c[2].position.x || c[1].position.y >= c[0].position.y) return std::nullopt;
    if (!(c[0].color == c[1].color && c[1].color == c[2].color && c[2].color == c[3].color)) return std::nullopt;
    // SDL's triangles cover the pixel at their right and bottom edges too; quads cover the same
    // pixels here, except the parts of a sliced sprite, which meet edge to edge and must not
    // blend twice where they meet.
    int last = sprite && sprite->Border() != glm::vec4(0.0f) ? 0 : 1;
    int x0 = RoundPixel(c[1].position.x), x1 = RoundPixel(c[2].position.x) + last;
    int y0 = RoundPixel(c[1].position.y), y1 = RoundPixel(c[0].position.y) + last;
    Upright placed;
    placed.to = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    placed.tint = c[0].color;
    if (!sprite || sprite == Sprites::White()) return placed;
    int u0 = WholeTexel(c[1].uv.x, sprite->Width()), u1 = WholeTexel(c[2].uv.x, sprite->Width());
    int v0 = WholeTexel(c[1].uv.y, sprite->Height()), v1 = WholeTexel(c[0].uv.y, sprite->Height());
    if (u0 < 0 || u1 <= u0 || v0 < 0 || v1 <= v0 || u1 > sprite->Width() || v1 > sprite->Height()) return std::nullopt;
    placed.source = {u0, v0, u1 - u0, v1 - v0};
    return placed;
}

bool SdlRenderTarget::DrawUpright(const SpriteHandle& sprite, std::span<const Vertex, 4> c) {
    std::optional<Upright> placed = PlaceUpright(sprite, c);
    if (!placed) return false;
    if (placed->to.Empty()) return true;
    SDL_Rect to{placed->to.x, placed->to.y, placed->to.width, placed->to.height};
    Color32 tint = placed->tint;
    if (!sprite || sprite == Sprites::White()) {
        if (tint.a != 255 && BlendFill(placed->to, tint)) return true;
        SDL_SetRenderDrawBlendMode(renderer, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRect(renderer, &to);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }
    if (DrawModulated(sprite, *placed)) return true;
    const CachedTexture* cached = TextureFor(sprite, placed->source, {to.w, to.h});
    if (!cached) return true;
    // SDL modulates colour pixel by pixel on a slow path; an opaque sprite keeps a texture with
    // its tint already applied, which is a plain copy.
    if (cached->opaque && tint.a == 255 && !IsWhite(tint))
        if (const CachedTexture* tinted = TextureFor(sprite, placed->source, {to.w, to.h}, tint)) {
            SDL_SetTextureColorMod(tinted->texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(tinted->texture, 255);
            SDL_SetTextureBlendMode(tinted->texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, tinted->texture, nullptr, &to);
            return true;
        }
    SDL_SetTextureColorMod(cached->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(cached->texture, tint.a);
    SDL_SetTextureBlendMode(cached->texture, cached->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer, cached->texture, nullptr, &to);
    return true;
}

// SDL's blended fill takes each pixel apart through the format's masks, some 4 ns a pixel: a
// see-through shade over a whole 1280x720 frame cost about 4 ms. The same sums give the same
// pixels (each channel c becomes c * (255 - a) / 255 + colour * a / 255, a byte of no channel 0)
// two pixels at a time, each byte in a 16-bit lane of a 64-bit word: a fifth of the time of
// the same sums byte by byte.
bool SdlRenderTarget::BlendFill(const PixelRect& to, Color32 tint) {
    if (SDL_GetRenderTarget(renderer) != nullptr) return false;
    // What the renderer has queued lies under the fill: it is drawn first (and a window's
    // surface is the renderer's again after a resize).
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = FramePixels();
    if (!frame || !ByteChannels(frame->format)) return false;
    PixelRect area = to.Intersect({0, 0, frame->w, frame->h});
    if (clip) area = area.Intersect(*clip);
    if (area.Empty()) return true;
    const SDL_PixelFormat* f = frame->format;
    const unsigned inverse = 255u - tint.a;
    // The added colour and the bytes kept, for two pixels (bytes of a little-endian word).
    std::uint64_t add = 0, keep = 0;
    auto place = [&](std::uint32_t mask, std::uint8_t shift, unsigned value) {
        if (mask == 0) return;
        for (int pixel : {0, 32}) {
            add |= static_cast<std::uint64_t>(value) << (shift + pixel);
            keep |= std::uint64_t{0xFF} << (shift + pixel);
        }
    };
    place(f->Rmask, f->Rshift, tint.r * tint.a / 255u);
    place(f->Gmask, f->Gshift, tint.g * tint.a / 255u);
    place(f->Bmask, f->Bshift, tint.b * tint.a / 255u);
    place(f->Amask, f->Ashift, tint.a);
    // Four bytes (every other one of a word) times `inverse`, divided by 255 exactly: for x up
    // to 255 * 255, x / 255 is (x + 1 + x / 256) / 256. No lane carries into the next, and no
    // byte of the sum with `add` does either (c * (255 - a) / 255 + 255 * a / 255 <= 255).
    constexpr std::uint64_t LOW = 0x00FF00FF00FF00FFull, ONE = 0x0001000100010001ull;
    auto scale = [inverse](std::uint64_t lanes) {
        lanes *= inverse;
        return ((lanes + ONE + ((lanes >> 8) & LOW)) >> 8) & LOW;
    };
    auto blend = [&](std::uint64_t pixels) { return ((scale(pixels & LOW) | (scale((pixels >> 8) & LOW) << 8)) + add) & keep; };
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    for (int y = area.y; y < area.Bottom(); ++y) {
        auto* p = static_cast<std::uint8_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(y) * frame->pitch + 4 * area.x;
        int x = 0;
        for (; x + 2 <= area.width; x += 2, p += 8) {
            std::uint64_t two;
            std::memcpy(&two, p, 8);
            two = blend(two);
            std::memcpy(p, &two, 8);
        }
        if (x < area.width) {
            std::uint64_t one = 0;
            std::memcpy(&one, p, 4);
            one = blend(one);
            std::memcpy(p, &one, 4);
        }
    }
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return true;
}

std::optional<PixelRect> SdlRenderTarget::OpaqueArea(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
    if (!renderer || !software || format == 0) return std::nullopt;
    std::optional<Upright> placed = PlaceUpright(sprite, corners);
    if (!placed || placed->tint.a != 255 || placed->to.Empty()) return std::nullopt;
    if (sprite && sprite != Sprites::White()) {
        // A whole sprite's opacity is its own: a see-through one needs no texture to tell (a
        // text under a panel is not rendered for it).
        if (placed->source == PixelRect{0, 0, sprite->Width(), sprite->Height()} && !sprite->Opaque()) return std::nullopt;
        const CachedTexture* cached = TextureFor(sprite, placed->source, {placed->to.width, placed->to.height});
        if (!cached || !cached->opaque) return std::nullopt;
    }
    return placed->to;
}

bool SdlRenderTarget::DrawsTheSame(const SpriteHandle& sprite, std::span<const Vertex, 4> a, std::span<const Vertex, 4> b) const {
    if (!renderer || !software || format == 0) return false;
    // The blitter's quads draw their placement.
    std::optional<Upright> uprightA = PlaceUpright(sprite, a), uprightB = PlaceUpright(sprite, b);
    if (uprightA || uprightB)
        return uprightA && uprightB && uprightA->to == uprightB->to && uprightA->source == uprightB->source &&
               uprightA->tint == uprightB->tint;
    // A turned quad draws its snapped corners, its texture coordinates and colour over the same
    // texels.
    const SDL_Surface* frame = FramePixels();
    if (!frame || !ByteChannels(frame->format) || SDL_GetRenderTarget(renderer) != nullptr) return false;
    for (int k = 0; k < 4; ++k)
        if (a[static_cast<std::size_t>(k)].uv != b[static_cast<std::size_t>(k)].uv || !(a[static_cast<std::size_t>(k)].color == b[static_cast<std::size_t>(k)].color))
            return false;
    std::optional<std::array<glm::ivec2, 4>> snappedA = SnapParallelogram(a), snappedB = SnapParallelogram(b);
    if (!snappedA || !snappedB || *snappedA != *snappedB) return false;
    const SpriteHandle& source = sprite ? sprite : Sprites::White();
    const glm::ivec2 size(source->Width(), source->Height());
    return ShrunkSize(size, a) == ShrunkSize(size, b);
}

void SdlRenderTarget::DrawQuad(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
    if (!renderer) return;
    if (software && format != 0 && (DrawUpright(sprite, corners) || DrawTurned(sprite, corners))) return;
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(sprite, corners, indices);
}

bool SdlRenderTarget::DrawTurned(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
    if (SDL_GetRenderTarget(renderer) != nullptr) return false;
    if (!FramePixels()) return false;
    const SDL_Surface* texels = TexelsFor(sprite ? sprite : Sprites::White(), corners);
    if (!texels) return false;
    // What the renderer has queued lies under the quad: it is drawn first (and a window's
    // surface is the renderer's again after a resize).
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = FramePixels();
    if (!frame) return false;
    PixelRect area{0, 0, frame->w, frame->h};
    if (clip) area = area.Intersect(*clip);
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    bool drawn = FillParallelogram(frame, area, texels, corners);
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return drawn;
}

std::optional<glm::ivec2> SdlRenderTarget::ShrunkSize(glm::ivec2 size, std::span<const Vertex, 4> c) {
    // Pixels per texel along each side of the quad; the copy keeps the larger, so that no side
    // is shown larger than its texels.
    const glm::vec2 texelSize(static_cast<float>(size.x), static_cast<float>(size.y));
    auto share = [&](const Vertex& from, const Vertex& to) {
        float texels = glm::length((to.uv - from.uv) * texelSize);
        return texels > 0.0f ? glm::length(to.position - from.position) / texels : 1.0f;
    };
    double shown = std::max(share(c[1], c[2]), share(c[1], c[0]));
    if (!(shown < SAMPLE_SHRINK_BELOW) || shown <= 0.0) return std::nullopt;
    // A share on a step (a quarter exactly) keeps to it whatever the rounding of the corners.
    shown = std::exp2(std::ceil(std::log2(shown) * SHRINK_STEPS_PER_OCTAVE - 1e-3) / SHRINK_STEPS_PER_OCTAVE);
    return glm::ivec2(std::max(1, static_cast<int>(std::ceil(size.x * shown))), std::max(1, static_cast<int>(std::ceil(size.y * shown))));
}

const SDL_Surface* SdlRenderTarget::TexelsFor(const SpriteHandle& sprite, std::span<const Vertex, 4> c) {
    SDL_Surface* own = sprite->Surface();
    if (!own) return nullptr;
    std::optional<glm::ivec2> shrunk = ShrunkSize({own->w, own->h}, c);
    if (!shrunk) return own;
    const ScaledTexels* copy = CopyOf(sprite, {0, 0, own->w, own->h}, *shrunk);
    return copy ? copy->surface : own;
}

const SdlRenderTarget::ScaledTexels* SdlRenderTarget::CopyOf(const SpriteHandle& sprite, const PixelRect& source, glm::ivec2 size) {
    TextureKey key{sprite->Id(), source, size, {}};
    auto it = scaledTexels.find(key);
    if (it == scaledTexels.end()) {
        SDL_Surface* own = sprite->Surface();
        if (!own || source.Right() > own->w || source.Bottom() > own->h) return nullptr;
        ScaledTexels made;
        made.sprite = sprite;
        made.opaque = source == PixelRect{0, 0, sprite->Width(), sprite->Height()} ? sprite->Opaque() : Opaque(own, source);
        // In the frame's own order of colours, so that an opaque texel is copied as it is.
        made.surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, format ? WithAlpha(format) : SDL_PIXELFORMAT_RGBA32);
        if (made.surface) {
            // A copy, not a blend: the sprite's own texels, nearest, as a texture of that size holds them.
            SDL_BlendMode was = SDL_BLENDMODE_BLEND;
            SDL_GetSurfaceBlendMode(own, &was);
            SDL_SetSurfaceBlendMode(own, SDL_BLENDMODE_NONE);
            SDL_Rect from{source.x, source.y, source.width, source.height};
            int failed = size == glm::ivec2(source.width, source.height) ? SDL_BlitSurface(own, &from, made.surface, nullptr)
                                                                         : SDL_BlitScaled(own, &from, made.surface, nullptr);
            if (failed != 0) {
                SDL_FreeSurface(made.surface);
                made.surface = nullptr;
            }
            SDL_SetSurfaceBlendMode(own, was);
        }
        made.bytes = made.surface ? static_cast<std::size_t>(size.x) * size.y * 4 : 0;
        textureBytes += made.bytes;
        it = scaledTexels.emplace(key, made).first;
    }
    it->second.lastUsed = frame;
    return it->second.surface ? &it->second : nullptr;
}

bool SdlRenderTarget::DrawModulated(const SpriteHandle& sprite, const Upright& placed) {
    const Color32 tint = placed.tint;
    if (IsWhite(tint) && tint.a == 255) return false;
    if (SDL_GetRenderTarget(renderer) != nullptr || !FramePixels() || !ByteChannels(FramePixels()->format)) return false;
    const ScaledTexels* copy = CopyOf(sprite, placed.source, {placed.to.width, placed.to.height});
    // Opaque texels tinted and opaque are a plain copy of a tinted texture; opaque texels only
    // see-through are SDL's blitter for one alpha, which rounds otherwise: both are left to SDL.
    if (!copy || (copy->opaque && (tint.a == 255 || IsWhite(tint)))) return false;
    // What the renderer has queued lies under the copy: it is drawn first.
    SDL_RenderFlush(renderer);
    SDL_Surface* frame = FramePixels();
    PixelRect area{0, 0, frame->w, frame->h};
    if (clip) area = area.Intersect(*clip);
    if (SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) != 0) return false;
    bool drawn = FillUpright(frame, area, copy->surface, {placed.to.x, placed.to.y}, tint);
    if (SDL_MUSTLOCK(frame)) SDL_UnlockSurface(frame);
    return drawn;
}

void SdlRenderTarget::DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (!renderer || vertices.empty()) return;
    SDL_Texture* texture = WholeTexture(sprite);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (software) {
        split.clear();
        splitIndices.clear();
        std::size_t n = indices.empty() ? vertices.size() : indices.size();
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            auto at = [&](std::size_t k) { return vertices[indices.empty() ? k : static_cast<std::size_t>(indices[k])]; };
            Subdivide(at(i), at(i + 1), at(i + 2));
        }
        vertices = split;
        indices = splitIndices;
    }
    // Vertex is laid out as the renderer reads it: two floats, four colour bytes, two floats.
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices.data());
    constexpr int stride = sizeof(Vertex);
    SDL_RenderGeometryRaw(renderer, texture, reinterpret_cast<const float*>(base + offsetof(Vertex, position)), stride,
                          reinterpret_cast<const SDL_Color*>(base + offsetof(Vertex, color)), stride,
                          reinterpret_cast<const float*>(base + offsetof(Vertex, uv)), stride,
                          static_cast<int>(vertices.size()), indices.empty() ? nullptr : indices.data(),
                          static_cast<int>(indices.size()), sizeof(int));
}

void SdlRenderTarget::Subdivide(const Vertex& a, const Vertex& b, const Vertex& c) {
    // A corner that is no number, or far beyond any frame, would split without end.
    for (const Vertex* v : {&a, &b, &c})
        if (!(std::abs(v->position.x) <= MAX_TRIANGLE_COORDINATE && std::abs(v->position.y) <= MAX_TRIANGLE_COORDINATE)) return;
    glm::vec2 lo = glm::min(a.position, glm::min(b.position, c.position));
    glm::vec2 hi = glm::max(a.position, glm::max(b.position, c.position));
    if (hi.x - lo.x <= MAX_SOFTWARE_EDGE && hi.y - lo.y <= MAX_SOFTWARE_EDGE) {
        int base = static_cast<int>(split.size());
        split.push_back(a);
        split.push_back(b);
        split.push_back(c);
        splitIndices.push_back(base);
        splitIndices.push_back(base + 1);
        splitIndices.push_back(base + 2);
        return;
    }
    Vertex ab = Middle(a, b), bc = Middle(b, c), ca = Middle(c, a);
    Subdivide(a, ab, ca);
    Subdivide(ab, b, bc);
    Subdivide(ca, bc, c);
    Subdivide(ab, bc, ca);
}

void SdlRenderTarget::EndFrame() {
    if (!renderer) return;
    Present({}, true);
    if (++frame - lastSweep >= SWEEP_FRAMES) SweepTextures();
}

void SdlRenderTarget::EndFrame(std::span<const PixelRect> damaged) {
    if (!renderer) return;
    Present(damaged, false);
    if (++frame - lastSweep >= SWEEP_FRAMES) SweepTextures();
}

void SdlRenderTarget::Present(std::span<const PixelRect>, bool) { SDL_RenderPresent(renderer); }

void SdlRenderTarget::SweepTextures() {
    lastSweep = frame;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.sprite.expired() || frame - it->second.lastUsed > UNUSED_FRAMES) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            textureBytes -= it->second.texture ? it->second.bytes : 0;
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = scaledTexels.begin(); it != scaledTexels.end();) {
        if (it->second.sprite.expired() || frame - it->second.lastUsed > UNUSED_FRAMES) {
            SDL_FreeSurface(it->second.surface);
            textureBytes -= it->second.bytes;
            it = scaledTexels.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

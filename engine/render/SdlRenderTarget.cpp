#include "engine/render/SdlRenderTarget.h"

#include "engine/core/Log.h"
#include "engine/render/Sprites.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <cstddef>

namespace engine {

SdlRenderTarget::~SdlRenderTarget() { ReleaseTextures(); }

void SdlRenderTarget::Attach(SDL_Renderer* value) {
    renderer = value;
    if (!renderer) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void SdlRenderTarget::ReleaseTextures() {
    for (auto& [_, cached] : textures)
        if (cached.texture) SDL_DestroyTexture(cached.texture);
    textures.clear();
}

glm::ivec2 SdlRenderTarget::PixelSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
}

void SdlRenderTarget::BeginFrame(const Color& color) {
    if (!renderer) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    Color32 c = Color32::From(color);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer);
}

void SdlRenderTarget::SetClip(const std::optional<PixelRect>& clip) {
    if (!renderer) return;
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
    SDL_RenderSetClipRect(renderer, &r);
}

SDL_Texture* SdlRenderTarget::TextureFor(const SpriteHandle& sprite) {
    const SpriteHandle& source = sprite ? sprite : Sprites::White();
    auto it = textures.find(source->Id());
    if (it != textures.end()) return it->second.texture;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, source->Surface());
    if (!texture) {
        Log::Warning(Format("Couldn't make a texture for sprite '{0}': {1}", source->Name(), SDL_GetError()));
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    textures[source->Id()] = {source, texture};
    return texture;
}

void SdlRenderTarget::DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                                    std::span<const int> indices) {
    if (!renderer || vertices.empty()) return;
    SDL_Texture* texture = TextureFor(sprite);
    if (!texture) return;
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

namespace {
constexpr float MAX_SOFTWARE_EDGE = 256.0f;

Vertex Middle(const Vertex& a, const Vertex& b) {
    auto mix = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x + y + 1) / 2); };
    return {(a.position + b.position) * 0.5f, {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b), mix(a.color.a, b.color.a)},
            (a.uv + b.uv) * 0.5f};
}
}  // namespace

void SdlRenderTarget::Subdivide(const Vertex& a, const Vertex& b, const Vertex& c) {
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
    SDL_RenderPresent(renderer);
    if (++framesSinceSweep >= 120) SweepTextures();
}

void SdlRenderTarget::SweepTextures() {
    framesSinceSweep = 0;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.sprite.expired()) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

#pragma once

#include "engine/render/RenderTarget.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Draws through an SDL renderer, keeping one texture per sprite it has drawn (dropped once the
// sprite is gone). Owns the textures, not the renderer: subclasses make and free that.
// Main thread only.
class SdlRenderTarget : public RenderTarget {
public:
    ~SdlRenderTarget() override;

    glm::ivec2 PixelSize() const override;
    void BeginFrame(const Color& color) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void EndFrame() override;

    SDL_Renderer* Renderer() const { return renderer; }
    // Number of textures held in the cache.
    std::size_t CachedTextures() const { return textures.size(); }

protected:
    SdlRenderTarget() = default;
    // Sets the renderer to draw with (made by the subclass).
    void Attach(SDL_Renderer* value);
    // Frees every texture (before the subclass frees the renderer).
    void ReleaseTextures();

private:
    SDL_Texture* TextureFor(const SpriteHandle& sprite);
    // Splits triangles until none spans more than MAX_SOFTWARE_EDGE pixels (SDL's software
    // rasteriser overflows on large textured triangles).
    void Subdivide(const Vertex& a, const Vertex& b, const Vertex& c);
    void SweepTextures();

    struct CachedTexture {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer = nullptr;
    bool software = false;
    std::vector<Vertex> split;
    std::vector<int> splitIndices;
    std::unordered_map<std::uint64_t, CachedTexture> textures;
    int framesSinceSweep = 0;
};

}  // namespace engine

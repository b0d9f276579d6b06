#pragma once

#include "engine/render/RenderTarget.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

// Draws through an SDL renderer, keeping the textures it made for the sprites it has drawn
// (dropped once the sprite is gone, or for a size no longer drawn). With SDL's software
// renderer, upright quads of one colour take its blitters: a plain colour is a filled
// rectangle, a sprite a copy at one texel per pixel, from a texture made once at the size the
// quad covers on screen (an opaque sprite's tint baked into it, so that the copy is a plain
// one); other quads of one colour are blended into the frame's pixels row by row; everything
// else is triangles. Each of these draws the same pixels
// inside a clip rectangle as it does unclipped, so a partial frame matches a whole one.
// Owns the textures, not the renderer: subclasses make and free that. Main thread only.
class SdlRenderTarget : public RenderTarget {
public:
    ~SdlRenderTarget() override;

    glm::ivec2 PixelSize() const override;
    void BeginFrame(const Color& color) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void DrawQuad(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) override;
    std::optional<PixelRect> OpaqueArea(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) override;
    bool DrawsTheSame(const SpriteHandle& sprite, std::span<const Vertex, 4> a, std::span<const Vertex, 4> b) const override;
    void EndFrame() override;
    // The software renderer draws into memory that stays; an accelerated one swaps buffers.
    bool KeepsFrame() const override { return software; }
    void ClearRect(const PixelRect& rect, const Color& color) override;
    void EndFrame(std::span<const PixelRect> damaged) override;

    SDL_Renderer* Renderer() const { return renderer; }
    // Number of textures held in the cache.
    std::size_t CachedTextures() const { return textures.size(); }
    // Bytes of texture pixels held in the cache.
    std::size_t CachedTextureBytes() const { return textureBytes; }
    // Whether it draws with SDL's software renderer.
    bool Software() const { return software; }

protected:
    SdlRenderTarget() = default;
    // Sets the renderer to draw with (made by the subclass) and the pixel format of what it
    // draws into (0 when unknown), which the software textures take.
    void Attach(SDL_Renderer* value, std::uint32_t targetFormat = 0);
    // Frees every texture (before the subclass frees the renderer).
    void ReleaseTextures();
    // Shows the frame drawn so far; `damaged` (when given) is all that changed since the last one.
    virtual void Present(std::span<const PixelRect> damaged, bool whole);
    // The pixels the software renderer draws into, where see-through plain colours are blended
    // without it (null: everything goes through the renderer).
    virtual SDL_Surface* FramePixels() const { return nullptr; }

private:
    // A sprite's pixels (`source`, in texels) as a texture of `size` texels, their colour
    // multiplied by `tint` (white: the sprite's own).
    struct TextureKey {
        std::uint64_t sprite = 0;
        PixelRect source;
        glm::ivec2 size{0, 0};
        Color32 tint;
        friend bool operator==(const TextureKey&, const TextureKey&) = default;
    };
    struct TextureKeyHash {
        std::size_t operator()(const TextureKey& k) const noexcept;
    };
    struct CachedTexture {
        std::weak_ptr<const Sprite> sprite;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        std::size_t bytes = 0;
        long long lastUsed = 0;
    };

    // A sprite's texels (a part of them, perhaps) at a size, readable, in the frame's order of
    // colours with alpha: what a turned quad or a modulated copy reads.
    struct ScaledTexels {
        std::weak_ptr<const Sprite> sprite;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
        std::size_t bytes = 0;
        long long lastUsed = 0;
    };

    // Where an upright quad lands: the pixels it covers, the texels it shows and its one colour.
    struct Upright {
        PixelRect to;
        PixelRect source;
        Color32 tint;
    };

    const CachedTexture* TextureFor(const SpriteHandle& sprite, const PixelRect& source, glm::ivec2 size,
                                    Color32 tint = {});
    SDL_Texture* WholeTexture(const SpriteHandle& sprite);
    // The blitter's placement of a quad; none when it needs triangles (`to` may be empty).
    std::optional<Upright> PlaceUpright(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) const;
    // The blitter path of DrawQuad; false when the quad needs triangles.
    bool DrawUpright(const SpriteHandle& sprite, std::span<const Vertex, 4> corners);
    // A turned, mirrored or slanted quad of one colour, blended straight into the frame's
    // pixels; false when it needs triangles.
    bool DrawTurned(const SpriteHandle& sprite, std::span<const Vertex, 4> corners);
    // The texels a turned quad samples: the sprite's own, or a copy made smaller when the quad
    // shows it much smaller, so that neighbouring pixels read neighbouring texels.
    const SDL_Surface* TexelsFor(const SpriteHandle& sprite, std::span<const Vertex, 4> corners);
    // The copy of a sprite's `source` texels at `size` (null when it could not be made).
    const ScaledTexels* CopyOf(const SpriteHandle& sprite, const PixelRect& source, glm::ivec2 size);
    // An upright copy whose colour or alpha SDL would modulate pixel by pixel, blended into the
    // frame's pixels with the same sums; false when it is left to SDL.
    bool DrawModulated(const SpriteHandle& sprite, const Upright& placed);
    // The size of the copy TexelsFor reads for a sprite of `size` texels; none: the sprite itself.
    static std::optional<glm::ivec2> ShrunkSize(glm::ivec2 size, std::span<const Vertex, 4> corners);
    // Splits triangles until none spans more than MAX_SOFTWARE_EDGE pixels (SDL's software
    // rasteriser overflows on large textured triangles).
    bool BlendFill(const PixelRect& to, Color32 tint);
    void Subdivide(const Vertex& a, const Vertex& b, const Vertex& c);
    void SweepTextures();

    SDL_Renderer* renderer = nullptr;
    std::uint32_t format = 0;
    bool software = false;
    std::optional<PixelRect> clip;
    bool clipKnown = false;
    std::vector<Vertex> split;
    std::vector<int> splitIndices;
    std::unordered_map<TextureKey, CachedTexture, TextureKeyHash> textures;
    std::unordered_map<TextureKey, ScaledTexels, TextureKeyHash> scaledTexels;
    std::size_t textureBytes = 0;
    long long frame = 0;
    long long lastSweep = 0;
};

}  // namespace engine

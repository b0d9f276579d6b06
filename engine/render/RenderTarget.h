#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <optional>
#include <span>

namespace engine {

// One corner of a triangle: a position in pixels (upper-left origin, y down), a colour that
// multiplies the texture, and a texture coordinate in [0, 1].
struct Vertex {
    glm::vec2 position;
    Color32 color;
    glm::vec2 uv;
};

// An axis-aligned clip rectangle in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Where a frame is drawn: a window, a software surface (screenshots) or nothing (null). Everything
// the canvas draws is textured triangles with vertex colours, alpha-blended, inside an optional
// clip rectangle. Owned by whoever made it (the render system holds the current one); main thread.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // The drawable size in pixels.
    virtual glm::ivec2 PixelSize() const = 0;
    // Starts a frame cleared to `color`.
    virtual void BeginFrame(const Color& color) = 0;
    // Limits the following draws to `clip` (none: the whole target).
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Draws triangles textured with `sprite` (null: plain colour).
    virtual void DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // Ends the frame (shows it, for a window).
    virtual void EndFrame() = 0;
};

// Draws nothing; counts what it was given, so tests can see that drawing happened.
class NullRenderTarget final : public RenderTarget {
public:
    explicit NullRenderTarget(glm::ivec2 size = {1920, 1080}) : size(size) {}
    glm::ivec2 PixelSize() const override { return size; }
    void BeginFrame(const Color&) override { ++frames; triangles = 0; }
    void SetClip(const std::optional<PixelRect>&) override {}
    void DrawTriangles(const SpriteHandle&, std::span<const Vertex>, std::span<const int> indices) override {
        triangles += static_cast<int>(indices.size() / 3);
    }
    void EndFrame() override {}

    int frames = 0;
    // Triangles drawn in the current (last) frame.
    int triangles = 0;

private:
    glm::ivec2 size;
};

}  // namespace engine

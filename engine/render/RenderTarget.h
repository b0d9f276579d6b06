#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <optional>
#include <span>
#include <utility>

namespace engine {

// One corner of a triangle: a position in pixels (upper-left origin, y down), a colour that
// multiplies the texture, and a texture coordinate in [0, 1].
struct Vertex {
    glm::vec2 position;
    Color32 color;
    glm::vec2 uv;
};
// Frames are compared byte by byte: a vertex has no padding.
static_assert(sizeof(Vertex) == 4 * sizeof(float) + sizeof(Color32));

// An axis-aligned clip rectangle in whole pixels.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;

    bool Empty() const { return width <= 0 || height <= 0; }
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    // The part both rectangles cover (empty when they do not meet).
    PixelRect Intersect(const PixelRect& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(Right(), o.Right()), y1 = std::min(Bottom(), o.Bottom());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect Union(const PixelRect& o) const {
        if (Empty()) return o;
        if (o.Empty()) return *this;
        int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(Right(), o.Right()) - x0, std::max(Bottom(), o.Bottom()) - y0};
    }
    bool Overlaps(const PixelRect& o) const { return !Intersect(o).Empty(); }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(width) * height; }
};

// Where a frame is drawn: a window, a software surface (screenshots) or nothing (null). Everything
// the canvas draws is textured triangles with vertex colours, alpha-blended, inside an optional
// clip rectangle; quads (four corners: lower-left, upper-left, upper-right, lower-right in the
// graphic's space) may take a faster path. A whole frame is BeginFrame, draws, EndFrame(); a
// target that keeps its pixels between frames (KeepsFrame) may instead be given a partial frame:
// ClearRect and draws inside the damaged rectangles, then EndFrame(damaged). Owned by whoever
// made it (the render system holds the current one); main thread.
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
    // Draws a quad of four corners in the order lower-left, upper-left, upper-right, lower-right
    // (as two triangles unless the target has a faster way that draws the same).
    virtual void DrawQuad(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
        static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
        DrawTriangles(sprite, corners, indices);
    }
    // Ends the frame (shows it, for a window).
    virtual void EndFrame() = 0;
    // The pixels that DrawQuad with these corners is sure to replace, whatever was under them
    // (an upright quad of an opaque sprite or colour); none when the target cannot tell. What
    // such a quad hides need not be drawn.
    virtual std::optional<PixelRect> OpaqueArea(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
        (void)sprite, (void)corners;
        return std::nullopt;
    }

    // Whether DrawQuad with corners `a` and with corners `b` puts the same pixels in the same
    // places (corners a target snaps to its pixel grid may move a little and draw alike); false
    // when the target cannot tell.
    virtual bool DrawsTheSame(const SpriteHandle& sprite, std::span<const Vertex, 4> a, std::span<const Vertex, 4> b) const {
        (void)sprite, (void)a, (void)b;
        return false;
    }

    // Whether the last frame's pixels stay in the target until overdrawn, so that a frame may
    // redraw only what changed.
    virtual bool KeepsFrame() const { return false; }
    // In a partial frame: fills `rect` with `color`, replacing what is there.
    virtual void ClearRect(const PixelRect& rect, const Color& color) { (void)rect, (void)color; }
    // Ends a partial frame in which only `damaged` was drawn (shows that part, for a window).
    virtual void EndFrame(std::span<const PixelRect> damaged) {
        (void)damaged;
        EndFrame();
    }
};

// Draws nothing; counts what it was given, so tests can see that drawing happened.
class NullRenderTarget final : public RenderTarget {
public:
    explicit NullRenderTarget(glm::ivec2 size = {1920, 1080}) : size(size) {}
    glm::ivec2 PixelSize() const override { return size; }
    void BeginFrame(const Color&) override { drawing = 0; }
    void SetClip(const std::optional<PixelRect>&) override {}
    void DrawTriangles(const SpriteHandle&, std::span<const Vertex>, std::span<const int> indices) override {
        drawing += static_cast<int>(indices.size() / 3);
    }
    void EndFrame() override {
        ++frames;
        triangles = std::exchange(drawing, 0);
    }
    bool KeepsFrame() const override { return keepsFrame; }
    void ClearRect(const PixelRect&, const Color&) override { ++clearedRects; }
    void EndFrame(std::span<const PixelRect>) override {
        ++partialFrames;
        triangles = std::exchange(drawing, 0);
    }

    // Whole frames, partial frames, and the damaged rectangles of the partial frames.
    int frames = 0;
    int partialFrames = 0;
    int clearedRects = 0;
    // Triangles drawn in the last frame.
    int triangles = 0;
    // Whether it claims to keep its pixels, so the renderer sends partial frames.
    bool keepsFrame = false;

private:
    glm::ivec2 size;
    int drawing = 0;
};

}  // namespace engine

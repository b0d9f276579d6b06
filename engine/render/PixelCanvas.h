#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Draws into a sprite's pixels while it is being made (before any render target has seen it).
// Shapes are anti-aliased from their signed distance; coordinates are pixels from the upper-left
// corner, y down. Colours are blended over what is there. Works on rows of the sprite's memory
// (no call or bounds check per pixel). Main thread only.
class PixelCanvas {
public:
    explicit PixelCanvas(Sprite& sprite);

    int Width() const { return width; }
    int Height() const { return height; }

    // Writes one pixel as is (no blending).
    void Set(int x, int y, const Color& color) {
        if (x >= 0 && y >= 0 && x < width && y < height) Store(Row(y) + 4 * x, color);
    }
    Color Get(int x, int y) const;
    void Fill(const Color& color);
    // Blends `color` at coverage `alpha` (0..1) over the pixel.
    void Blend(int x, int y, const Color& color, float alpha = 1.0f) {
        if (x >= 0 && y >= 0 && x < width && y < height) BlendAt(Row(y) + 4 * x, color, alpha);
    }
    // The first byte of row `y` (RGBA, four bytes a pixel); `y` must be inside.
    std::uint8_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }

    // Writes `color` into the pixel at `p` as is.
    static void Store(std::uint8_t* p, const Color& color) {
        Color32 c = Color32::From(color);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
    // Blends `color` at coverage `alpha` over the pixel at `p` ("over", straight alpha).
    static void BlendAt(std::uint8_t* p, const Color& color, float alpha) {
        float sa = std::clamp(color.a * alpha, 0.0f, 1.0f);
        if (sa <= 0.0f) return;
        Color d = Color32{p[0], p[1], p[2], p[3]}.ToColor();
        float outA = sa + d.a * (1.0f - sa);
        if (outA <= 0.0f) return;
        auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1.0f - sa)) / outA; };
        Store(p, {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b), outA});
    }

    // Fills every pixel whose signed distance (negative inside) is below zero, smoothing the edge
    // over one pixel. `shade` gives the colour at a point (for gradients); `bounds` limits the work.
    template <typename Distance, typename Shade>
    void FillShape(Distance&& distance, Shade&& shade, glm::vec2 boundsMin, glm::vec2 boundsMax) {
        int x0 = std::max(0, static_cast<int>(std::floor(boundsMin.x)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(boundsMin.y)) - 1);
        int x1 = std::min(width - 1, static_cast<int>(std::ceil(boundsMax.x)) + 1);
        int y1 = std::min(height - 1, static_cast<int>(std::ceil(boundsMax.y)) + 1);
        for (int y = y0; y <= y1; ++y) {
            std::uint8_t* row = Row(y);
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p{x + 0.5f, y + 0.5f};
                float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
                if (coverage > 0.0f) {
                    if constexpr (std::is_invocable_v<Shade, glm::vec2>) BlendAt(row + 4 * x, shade(p), coverage);
                    else BlendAt(row + 4 * x, shade, coverage);
                }
            }
        }
    }

    void FillRect(glm::vec2 min, glm::vec2 max, const Color& color);
    void FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color);
    // A rounded rectangle shaded from `top` to `bottom`.
    void FillRoundedRectGradient(glm::vec2 min, glm::vec2 max, float radius, const Color& top, const Color& bottom);
    // The outline band of width `thickness` inside the rounded rectangle's edge.
    void StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float thickness, const Color& color);
    void FillCircle(glm::vec2 center, float radius, const Color& color);
    void StrokeCircle(glm::vec2 center, float radius, float thickness, const Color& color);
    // A convex or concave polygon (even-odd rule).
    void FillPolygon(const std::vector<glm::vec2>& points, const Color& color);
    // A line segment with round ends.
    void Line(glm::vec2 from, glm::vec2 to, float thickness, const Color& color);

    // Signed distances of the basic shapes.
    static float CircleDistance(glm::vec2 p, glm::vec2 center, float radius) { return glm::length(p - center) - radius; }
    static float RoundedRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
        glm::vec2 center = (min + max) * 0.5f;
        glm::vec2 half = (max - min) * 0.5f;
        radius = std::min(radius, std::min(half.x, half.y));
        glm::vec2 q = glm::abs(p - center) - half + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    }
    static float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points);
    static float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
        glm::vec2 ab = b - a;
        float len2 = glm::dot(ab, ab);
        float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t));
    }

private:
    Sprite& sprite;
    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
    int width;
    int height;
};

}  // namespace engine

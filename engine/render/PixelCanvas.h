#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace engine {

// Draws into a sprite's pixels while it is being made (before any render target has seen it).
// Shapes are anti-aliased from their signed distance; coordinates are pixels from the upper-left
// corner, y down. Colours are blended over what is there. Main thread only.
class PixelCanvas {
public:
    explicit PixelCanvas(Sprite& sprite);

    int Width() const { return width; }
    int Height() const { return height; }

    // Writes one pixel as is (no blending).
    void Set(int x, int y, const Color& color);
    Color Get(int x, int y) const;
    void Fill(const Color& color);
    // Blends `color` at coverage `alpha` (0..1) over the pixel.
    void Blend(int x, int y, const Color& color, float alpha = 1.0f);

    // Fills every pixel whose signed distance (negative inside) is below zero, smoothing the edge
    // over one pixel. `shade` gives the colour at a point (for gradients); `bounds` limits the work.
    template <typename Distance, typename Shade>
    void FillShape(Distance&& distance, Shade&& shade, glm::vec2 boundsMin, glm::vec2 boundsMax) {
        int x0 = std::max(0, static_cast<int>(std::floor(boundsMin.x)) - 1);
        int y0 = std::max(0, static_cast<int>(std::floor(boundsMin.y)) - 1);
        int x1 = std::min(width - 1, static_cast<int>(std::ceil(boundsMax.x)) + 1);
        int y1 = std::min(height - 1, static_cast<int>(std::ceil(boundsMax.y)) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                glm::vec2 p{x + 0.5f, y + 0.5f};
                float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
                if (coverage > 0.0f) {
                    if constexpr (std::is_invocable_v<Shade, glm::vec2>) Blend(x, y, shade(p), coverage);
                    else Blend(x, y, shade, coverage);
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
    static float CircleDistance(glm::vec2 p, glm::vec2 center, float radius);
    static float RoundedRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius);
    static float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points);
    static float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

private:
    Sprite& sprite;
    int width;
    int height;
};

}  // namespace engine

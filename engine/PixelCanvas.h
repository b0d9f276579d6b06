#pragma once

#include "engine/Color.h"
#include "engine/Sprite.h"

#include <glm/vec2.hpp>

#include <functional>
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
    void FillShape(const std::function<float(glm::vec2)>& distance, const std::function<Color(glm::vec2)>& shade,
                   glm::vec2 boundsMin, glm::vec2 boundsMax);
    void FillShape(const std::function<float(glm::vec2)>& distance, const Color& color, glm::vec2 boundsMin,
                   glm::vec2 boundsMax);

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

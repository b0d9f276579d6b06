/*
 * Draws shapes by describing each as a signed distance, negative inside, and passing it to
 * FillShape with a box that bounds the shape. FillShape samples the distance at pixel centres,
 * turns it into coverage and blends the colour in, so overlapping shapes build up in call order.
 * Fill is the exception: it overwrites every pixel, alpha included.
 */
#include "engine/render/PixelCanvas.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps the surface's pixel pointer and pitch, so the sprite must outlive the canvas and keep the
// same surface.
PixelCanvas::PixelCanvas(Sprite& sprite)
    : sprite(sprite),
      pixels(static_cast<std::uint8_t*>(sprite.Surface()->pixels)),
      pitch(sprite.Surface()->pitch),
      width(sprite.Width()),
      height(sprite.Height()) {}

Color PixelCanvas::Get(int x, int y) const { return sprite.PixelAt(x, y).ToColor(); }

void PixelCanvas::Fill(const Color& color) {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = Row(y);
        for (int x = 0; x < width; ++x) Store(row + 4 * x, color);
    }
}

void PixelCanvas::FillRect(glm::vec2 min, glm::vec2 max, const Color& color) {
    FillRoundedRect(min, max, 0.0f, color);
}

void PixelCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color) {
    FillShape([&](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); }, color, min, max);
}

void PixelCanvas::FillRoundedRectGradient(glm::vec2 min, glm::vec2 max, float radius, const Color& top,
                                          const Color& bottom) {
    // At least 1, so that a rectangle of no height does not divide by zero.
    float h = std::max(1.0f, max.y - min.y);
    FillShape([&](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); },
              [&](glm::vec2 p) { return Color::Lerp(top, bottom, (p.y - min.y) / h); }, min, max);
}

void PixelCanvas::StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float thickness, const Color& color) {
    FillShape(
        [&](glm::vec2 p) {
            float d = RoundedRectDistance(p, min, max, radius);
            // Inside only where -thickness < d < 0: with thickness 2, d = -1 gives -1 (painted), d
            // = -3 gives 1 (left alone).
            return std::max(d, -d - thickness);
        },
        color, min, max);
}

void PixelCanvas::FillCircle(glm::vec2 center, float radius, const Color& color) {
    FillShape([&](glm::vec2 p) { return CircleDistance(p, center, radius); }, color, center - radius, center + radius);
}

void PixelCanvas::StrokeCircle(glm::vec2 center, float radius, float thickness, const Color& color) {
    FillShape(
        [&](glm::vec2 p) {
            float d = CircleDistance(p, center, radius);
            return std::max(d, -d - thickness);
        },
        color, center - radius, center + radius);
}

void PixelCanvas::FillPolygon(const std::vector<glm::vec2>& points, const Color& color) {
    // Also guards the read of points[0] below.
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (const auto& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    FillShape([&](glm::vec2 p) { return PolygonDistance(p, points); }, color, lo, hi);
}

void PixelCanvas::Line(glm::vec2 from, glm::vec2 to, float thickness, const Color& color) {
    float r = thickness * 0.5f;
    // A segment of no length becomes a disc of radius r.
    FillShape([&](glm::vec2 p) { return SegmentDistance(p, from, to) - r; }, color, glm::min(from, to) - r,
              glm::max(from, to) + r);
}

float PixelCanvas::PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points) {
    float best = 1e30f;
    bool inside = false;
    // j trails i and starts at the last point, so the closing edge is included.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2& a = points[i];
        const glm::vec2& b = points[j];
        best = std::min(best, SegmentDistance(p, a, b));
        // Each edge crossed to the right of p flips `inside`. The first test also rules out level
        // edges, whose division would be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace engine

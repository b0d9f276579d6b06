#include "engine/render/PixelCanvas.h"

#include <SDL2/SDL.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

PixelCanvas::PixelCanvas(Sprite& sprite) : sprite(sprite), width(sprite.Width()), height(sprite.Height()) {}

void PixelCanvas::Set(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    SDL_Surface* s = sprite.Surface();
    auto* p = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch + x * 4;
    Color32 c = Color32::From(color);
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color PixelCanvas::Get(int x, int y) const { return sprite.PixelAt(x, y).ToColor(); }

void PixelCanvas::Fill(const Color& color) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Set(x, y, color);
}

void PixelCanvas::Blend(int x, int y, const Color& color, float alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    float sa = std::clamp(color.a * alpha, 0.0f, 1.0f);
    if (sa <= 0.0f) return;
    Color d = Get(x, y);
    float outA = sa + d.a * (1.0f - sa);
    if (outA <= 0.0f) return;
    auto mix = [&](float s, float dc) { return (s * sa + dc * d.a * (1.0f - sa)) / outA; };
    Set(x, y, {mix(color.r, d.r), mix(color.g, d.g), mix(color.b, d.b), outA});
}

void PixelCanvas::FillRect(glm::vec2 min, glm::vec2 max, const Color& color) {
    FillRoundedRect(min, max, 0.0f, color);
}

void PixelCanvas::FillRoundedRect(glm::vec2 min, glm::vec2 max, float radius, const Color& color) {
    FillShape([&](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); }, color, min, max);
}

void PixelCanvas::FillRoundedRectGradient(glm::vec2 min, glm::vec2 max, float radius, const Color& top,
                                          const Color& bottom) {
    float h = std::max(1.0f, max.y - min.y);
    FillShape([&](glm::vec2 p) { return RoundedRectDistance(p, min, max, radius); },
              [&](glm::vec2 p) { return Color::Lerp(top, bottom, (p.y - min.y) / h); }, min, max);
}

void PixelCanvas::StrokeRoundedRect(glm::vec2 min, glm::vec2 max, float radius, float thickness, const Color& color) {
    FillShape(
        [&](glm::vec2 p) {
            float d = RoundedRectDistance(p, min, max, radius);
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
    FillShape([&](glm::vec2 p) { return SegmentDistance(p, from, to) - r; }, color, glm::min(from, to) - r,
              glm::max(from, to) + r);
}

float PixelCanvas::CircleDistance(glm::vec2 p, glm::vec2 center, float radius) {
    return glm::length(p - center) - radius;
}

float PixelCanvas::RoundedRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float radius) {
    glm::vec2 center = (min + max) * 0.5f;
    glm::vec2 half = (max - min) * 0.5f;
    radius = std::min(radius, std::min(half.x, half.y));
    glm::vec2 q = glm::abs(p - center) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float PixelCanvas::SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float PixelCanvas::PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& points) {
    float best = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const glm::vec2& a = points[i];
        const glm::vec2& b = points[j];
        best = std::min(best, SegmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}

}  // namespace engine

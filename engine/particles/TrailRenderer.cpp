/*
 * Records where the object has been and draws the path as a chain of quads. OnUpdate drops expired
 * points and appends the current position; Draw rebuilds the band from those points and the
 * object's present place. The deque stays in time order, oldest at the front, and both expiry and
 * drawing rely on that.
 */
#include "engine/particles/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Sprites.h"

#include <glm/geometric.hpp>

#include <vector>

namespace engine {

TrailRenderer::TrailRenderer() { raycastTarget = false; }

void TrailRenderer::Clear() { points.clear(); }

void TrailRenderer::DropOld(double now) {
    while (!points.empty() && now - points.front().born >= time) points.pop_front();
}

void TrailRenderer::OnUpdate() {
    double now = Time::Now();
    // Runs even when not emitting, so a trail that has stopped growing still dies away.
    DropOld(now);
    if (!emitting) return;
    glm::vec2 here = Transform().Position();
    if (points.empty() || glm::distance(points.back().position, here) >= minVertexDistance) points.push_back({here, now});
}

void TrailRenderer::Draw(const DrawContext& context, const Rect&) const {
    if (points.empty() || time <= 0) return;
    double now = Time::Now();
    // Points are kept in world space but drawn in the object's own space; converting them at each
    // draw keeps the streak in place while the object moves on.
    glm::mat3 toLocal = Transform().WorldToLocal();
    // Newest first: the object itself, then the kept points back in time.
    std::vector<std::pair<glm::vec2, float>> path;
    path.reserve(points.size() + 1);
    // Joins the band to the object, which may have moved less than minVertexDistance since the
    // last kept point.
    path.emplace_back(Affine::Point(toLocal, Transform().Position()), 0.0f);
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        float age = static_cast<float>((now - it->born) / time);
        if (age >= 1.0f) break;
        path.emplace_back(Affine::Point(toLocal, it->position), std::max(age, 0.0f));
    }
    const SpriteHandle& picture = sprite ? sprite : Sprites::White();
    Color tint = DrawColor();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        auto [a, ageA] = path[i];
        auto [b, ageB] = path[i + 1];
        glm::vec2 along = b - a;
        float length = glm::length(along);
        // The object may stand exactly on its newest point; a zero length has no direction and
        // would divide by zero below.
        if (length <= 0.0f) continue;
        glm::vec2 normal = glm::vec2(-along.y, along.x) / length;
        // With widths 14 and 0, an end at half its life is 7 wide. Neighbouring quads share the
        // width at their common point, while colour is one value per quad, taken at the mean age.
        float widthA = startWidth + (endWidth - startWidth) * ageA;
        float widthB = startWidth + (endWidth - startWidth) * ageB;
        Color c = Color::Lerp(startColor, endColor, (ageA + ageB) * 0.5f) * tint;
        if (c.a <= 0.0f) continue;
        std::vector<glm::vec2> quad = {a - normal * (widthA * 0.5f), a + normal * (widthA * 0.5f),
                                       b + normal * (widthB * 0.5f), b - normal * (widthB * 0.5f)};
        // The first coordinate runs from a to b and the second across the band, so the picture
        // repeats on every segment.
        std::vector<glm::vec2> uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        context.Fan(picture, quad, uvs, c);
    }
}

}  // namespace engine

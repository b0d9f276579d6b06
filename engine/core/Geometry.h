#pragma once

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

// An axis-aligned rectangle given by its lower-left and upper-right corners. A value type.
struct Rect {
    glm::vec2 min{0.0f, 0.0f};
    glm::vec2 max{0.0f, 0.0f};

    static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

    glm::vec2 Size() const { return max - min; }
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    // Inside or on the edge.
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // The overlap of two rectangles (empty when they do not meet).
    Rect Intersect(const Rect& other) const {
        Rect r{glm::max(min, other.min), glm::min(max, other.max)};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 2D affine transforms as 3x3 matrices acting on (x, y, 1).
namespace Affine {

inline glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2][0] = t.x;
    m[2][1] = t.y;
    return m;
}
// Counter-clockwise by `degrees`.
inline glm::mat3 Rotate(float degrees) {
    float rad = degrees * 3.14159265358979f / 180.0f;
    float c = std::cos(rad), s = std::sin(rad);
    glm::mat3 m(1.0f);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
    return m;
}
inline glm::mat3 Scale(glm::vec2 s) {
    glm::mat3 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}
inline glm::vec2 Point(const glm::mat3& m, glm::vec2 p) {
    glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
inline glm::vec2 Vector(const glm::mat3& m, glm::vec2 v) {
    glm::vec3 r = m * glm::vec3(v, 0.0f);
    return {r.x, r.y};
}

}  // namespace Affine

}  // namespace engine

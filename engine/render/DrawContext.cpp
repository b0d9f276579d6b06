/*
 * Turns shapes given in a graphic's own space into pixel-space vertices and hands them to the
 * target. Each corner passes through MakeVertex, which applies the matrix, the group opacity and
 * the texture flip, so the shape methods leave these to it. Both Quad forms go through
 * QuadCorners, while Fan builds an indexed triangle list.
 */
#include "engine/render/DrawContext.h"

namespace engine {

Vertex DrawContext::MakeVertex(glm::vec2 p, const Color& c, glm::vec2 uv) const {
    Color tinted = c.WithAlpha(c.a * alpha);
    // Graphics count v upwards and the vertex takes it downwards, so v 0.25 is stored as 0.75.
    return {Affine::Point(localToPixels, p), Color32::From(tinted), {uv.x, 1.0f - uv.y}};
}

void DrawContext::Quad(const SpriteHandle& sprite, glm::vec2 min, glm::vec2 max, const Color& color, glm::vec2 uvMin,
                       glm::vec2 uvMax) const {
    Quad(sprite, min, max, {color, color, color, color}, uvMin, uvMax);
}

bool DrawContext::QuadCorners(glm::vec2 min, glm::vec2 max, const std::array<Color, 4>& colors, glm::vec2 uvMin,
                              glm::vec2 uvMax, std::array<Vertex, 4>& out) const {
    if (max.x <= min.x || max.y <= min.y) return false;
    out = {MakeVertex(min, colors[0], uvMin), MakeVertex({min.x, max.y}, colors[1], {uvMin.x, uvMax.y}),
           MakeVertex(max, colors[2], uvMax), MakeVertex({max.x, min.y}, colors[3], {uvMax.x, uvMin.y})};
    return true;
}

void DrawContext::Quad(const SpriteHandle& sprite, glm::vec2 min, glm::vec2 max, const std::array<Color, 4>& colors,
                       glm::vec2 uvMin, glm::vec2 uvMax) const {
    std::array<Vertex, 4> v;
    if (QuadCorners(min, max, colors, uvMin, uvMax, v)) target.DrawQuad(sprite, v);
}

void DrawContext::Fan(const SpriteHandle& sprite, const std::vector<glm::vec2>& points,
                      const std::vector<glm::vec2>& uvs, const Color& color) const {
    // Also guards the reserve below, where size() - 2 would wrap round for fewer than two points.
    if (points.size() < 3 || uvs.size() != points.size()) return;
    std::vector<Vertex> vertices;
    vertices.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) vertices.push_back(MakeVertex(points[i], color, uvs[i]));
    std::vector<int> indices;
    indices.reserve((points.size() - 2) * 3);
    // Five points give (0,1,2), (0,2,3), (0,3,4): nine indices, as reserved.
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(0);
        indices.push_back(static_cast<int>(i));
        indices.push_back(static_cast<int>(i + 1));
    }
    target.DrawTriangles(sprite, vertices, indices);
}

}  // namespace engine

#pragma once

#include "engine/render/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/RenderTarget.h"

#include <glm/mat3x3.hpp>

#include <array>
#include <vector>

namespace engine {

// What a graphic needs to draw itself: where its space lands in pixels, the opacity its canvas
// groups leave, and the target. Graphics give shapes in their own space (canvas units, y up) and
// texture coordinates with v up (0 at the picture's bottom). Made by the canvas renderer for
// each graphic; main thread only.
class DrawContext {
public:
    DrawContext(RenderTarget& target, const glm::mat3& localToPixels, float alpha, float pixelsPerUnit)
        : target(target), localToPixels(localToPixels), alpha(alpha), pixelsPerUnit(pixelsPerUnit) {}

    RenderTarget& Target() const { return target; }
    float Alpha() const { return alpha; }
    // Pixels per unit of the graphic's own space (for crisp text).
    float PixelsPerUnit() const { return pixelsPerUnit; }

    // A rectangle with one colour, textured with `sprite` over `uvMin`..`uvMax`.
    void Quad(const SpriteHandle& sprite, glm::vec2 min, glm::vec2 max, const Color& color,
              glm::vec2 uvMin = {0, 0}, glm::vec2 uvMax = {1, 1}) const;
    // A rectangle with a colour per corner: lower-left, upper-left, upper-right, lower-right.
    void Quad(const SpriteHandle& sprite, glm::vec2 min, glm::vec2 max, const std::array<Color, 4>& colors,
              glm::vec2 uvMin, glm::vec2 uvMax) const;
    // The corners the second Quad draws, into `out`; false when the rectangle is empty and it
    // draws nothing.
    bool QuadCorners(glm::vec2 min, glm::vec2 max, const std::array<Color, 4>& colors, glm::vec2 uvMin,
                     glm::vec2 uvMax, std::array<Vertex, 4>& out) const;
    // From the graphic's space to pixels.
    const glm::mat3& LocalToPixels() const { return localToPixels; }
    // A fan of triangles around `points[0]` (for radial fills).
    void Fan(const SpriteHandle& sprite, const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs,
             const Color& color) const;

private:
    Vertex MakeVertex(glm::vec2 p, const Color& c, glm::vec2 uv) const;

    RenderTarget& target;
    glm::mat3 localToPixels;
    float alpha;
    float pixelsPerUnit;
};

}  // namespace engine

/*
 * Turns an image's settings into textured quads or a triangle fan. Draw settles the rectangle
 * first, then takes one of four paths: nine quads for a sliced sprite, one plain quad, one cropped
 * quad for a linear fill, or a fan for a radial fill. Positions and texture coordinates are cut by
 * the same fractions, so a partial fill reveals the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;

// Keeps the side that limits the sprite and shrinks the other around the centre: an aspect of 2 in
// a 100 x 100 rectangle gives 100 x 50. Empty rectangles are returned as they are, which avoids
// dividing by zero.
Rect AspectFit(const Rect& rect, float spriteAspect) {
    if (spriteAspect <= 0.0f || rect.Width() <= 0.0f || rect.Height() <= 0.0f) return rect;
    float rectAspect = rect.Width() / rect.Height();
    glm::vec2 center = rect.Center();
    glm::vec2 size = rect.Size();
    if (spriteAspect > rectAspect) size.y = size.x / spriteAspect;
    else size.x = size.y * spriteAspect;
    return {center - size * 0.5f, center + size * 0.5f};
}

}  // namespace

void Image::SetNativeSize() {
    if (!sprite) return;
    Transform().SetSizeWithCurrentAnchors(0, static_cast<float>(sprite->Width()));
    Transform().SetSizeWithCurrentAnchors(1, static_cast<float>(sprite->Height()));
}

float Image::PreferredSize(int axis) const {
    if (!sprite) return 0.0f;
    return static_cast<float>(axis == 0 ? sprite->Width() : sprite->Height());
}

void Image::Draw(const DrawContext& context, const Rect& area) const {
    Color c = DrawColor();
    if (c.a <= 0.0f) return;
    Rect rect = area;
    if (preserveAspect && sprite && sprite->Height() > 0 && type != Type::Sliced)
        rect = AspectFit(rect, static_cast<float>(sprite->Width()) / static_cast<float>(sprite->Height()));

    if (type == Type::Sliced && sprite && sprite->Border() != glm::vec4(0.0f)) {
        // Border: left, bottom, right, top in pixels = canvas units; shrunk when the rect is small.
        glm::vec4 b = sprite->Border();
        float w = static_cast<float>(sprite->Width()), h = static_cast<float>(sprite->Height());
        // Borders of 20 and 20 in a rectangle 30 wide shrink by 0.75 to 15 each, so they meet
        // instead of crossing. The inner max avoids a division by zero when this axis has no
        // border.
        float shrinkX = std::min(1.0f, rect.Width() / std::max(1.0f, b.x + b.z));
        float shrinkY = std::min(1.0f, rect.Height() / std::max(1.0f, b.y + b.w));
        float xs[4] = {rect.min.x, rect.min.x + b.x * shrinkX, rect.max.x - b.z * shrinkX, rect.max.x};
        float ys[4] = {rect.min.y, rect.min.y + b.y * shrinkY, rect.max.y - b.w * shrinkY, rect.max.y};
        // Texture cuts use the full border, so shrunk corners show the whole corner picture at a
        // smaller size.
        float us[4] = {0.0f, b.x / w, 1.0f - b.z / w, 1.0f};
        float vs[4] = {0.0f, b.y / h, 1.0f - b.w / h, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                context.Quad(sprite, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, c, {us[i], vs[j]}, {us[i + 1], vs[j + 1]});
        return;
    }

    // A full fill needs no cropping. A sliced image without a sprite or border also ends up here.
    if (type != Type::Filled || fillAmount >= 1.0f) {
        context.Quad(sprite, rect.min, rect.max, c);
        return;
    }
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        glm::vec2 min = rect.min, max = rect.max, uvMin{0, 0}, uvMax{1, 1};
        // Vertical origin 1 (top) and horizontal origin 1 (right) fill from the far side.
        bool fromFar = fillOrigin == 1;
        // At 0.25 from the right, a rectangle 200 wide draws its last 50 units with u from 0.75 to
        // 1.
        float length = rect.Size()[axis] * amount;
        if (fromFar) {
            min[axis] = max[axis] - length;
            uvMin[axis] = 1.0f - amount;
        } else {
            max[axis] = min[axis] + length;
            uvMax[axis] = amount;
        }
        context.Quad(sprite, min, max, c, uvMin, uvMax);
        return;
    }
    // Radial: a fan from the centre, sweeping from the origin by amount of a full turn.
    glm::vec2 center = rect.Center();
    glm::vec2 half = rect.Size() * 0.5f;
    float start = PI / 2.0f - fillOrigin * PI / 2.0f;  // top, then right, bottom, left
    // Angles grow counterclockwise with y up, so a clockwise sweep is negative.
    float sweep = 2.0f * PI * amount * (fillClockwise ? -1.0f : 1.0f);
    // A quarter fill takes 12 steps of 7.5 degrees; the minimum of 4 serves very small fills.
    int segments = std::max(4, static_cast<int>(std::ceil(48 * amount)));
    std::vector<glm::vec2> points{center}, uvs{{0.5f, 0.5f}};
    for (int i = 0; i <= segments; ++i) {
        float angle = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec2 dir{std::cos(angle), std::sin(angle)};
        // Project onto the rectangle's edge so the fill covers the corners.
        float scale = 1.0f / std::max(std::abs(dir.x), std::abs(dir.y));
        // At 45 degrees both parts are about 0.707, and scaling by 1.414 gives (1, 1), the corner
        // itself.
        glm::vec2 unit = dir * scale;
        points.push_back(center + unit * half);
        uvs.push_back(glm::vec2(0.5f) + unit * 0.5f);
    }
    context.Fan(sprite, points, uvs, c);
}

}  // namespace engine

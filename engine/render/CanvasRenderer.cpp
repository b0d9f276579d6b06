#include "engine/render/CanvasRenderer.h"

#include "engine/render/CanvasWalker.h"
#include "engine/render/Graphic.h"
#include "engine/core/Screen.h"

#include <glm/glm.hpp>

#include <cmath>
#include <utility>

namespace engine {

bool CanvasRenderer::Render(const SceneManager& scenes, RenderTarget& target, const Color& background) {
    glm::ivec2 pixels = target.PixelSize();
    Record(scenes, pixels);
    damage.Reset(pixels);
    bool whole = !valid || &target != lastTarget || pixels != lastSize || background != lastBackground;
    if (!whole) {
        Compare();
        if (damage.Empty()) return false;
        whole = !target.KeepsFrame() || damage.Whole();
    }
    if (whole) {
        damage.Reset(pixels);
        damage.AddAll();
        DrawWhole(target, background);
    } else {
        DrawDamaged(target, background);
    }
    std::swap(current, previous);
    valid = true;
    lastTarget = &target;
    lastSize = pixels;
    lastBackground = background;
    return true;
}

void CanvasRenderer::Record(const SceneManager& scenes, glm::ivec2 pixels) {
    current.Reset(pixels);
    glm::vec2 canvas = Screen::CanvasSize();
    float scaleX = pixels.x / canvas.x;
    float scaleY = pixels.y / canvas.y;
    // Canvas units (origin lower-left, y up) to pixels (origin upper-left, y down).
    glm::mat3 canvasToPixels(1.0f);
    canvasToPixels[0][0] = scaleX;
    canvasToPixels[1][1] = -scaleY;
    canvasToPixels[2][1] = static_cast<float>(pixels.y);

    CanvasWalker::Walk(scenes, roots, [&](const CanvasNode& node) {
        if (node.alpha <= 0.0f) return false;
        const GameObject& object = *node.object;
        for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
            auto* graphic = dynamic_cast<Graphic*>(object.ComponentAt(i));
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            std::optional<PixelRect> clip;
            if (node.clip) {
                int x0 = static_cast<int>(std::floor(node.clip->min.x * scaleX));
                int x1 = static_cast<int>(std::ceil(node.clip->max.x * scaleX));
                int y0 = static_cast<int>(std::floor(pixels.y - node.clip->max.y * scaleY));
                int y1 = static_cast<int>(std::ceil(pixels.y - node.clip->min.y * scaleY));
                clip = PixelRect{x0, y0, x1 - x0, y1 - y0};
                if (clip->width <= 0 || clip->height <= 0) continue;
            }
            float pixelsPerUnit = std::sqrt(std::abs(glm::determinant(glm::mat2(node.world)))) * scaleX;
            DrawContext context(current, canvasToPixels * node.world, node.alpha, pixelsPerUnit);
            current.BeginItem(clip);
            graphic->Draw(context, node.rect);
            current.EndItem();
        }
        return true;
    });
}

void CanvasRenderer::Compare() {
    const auto& before = previous.Items();
    const auto& after = current.Items();
    std::size_t na = before.size(), nb = after.size();
    // Items outside the middle that differs are the same draws in the same order: their pixels
    // stay unless a changed item overlaps them, and its rectangles are redrawn whole.
    std::size_t head = 0;
    while (head < na && head < nb && current.SameItem(head, previous, head)) ++head;
    std::size_t tail = 0;
    while (tail < na - head && tail < nb - head && current.SameItem(nb - 1 - tail, previous, na - 1 - tail)) ++tail;
    if (na == nb) {
        for (std::size_t k = head; k < na - tail; ++k)
            if (!current.SameItem(k, previous, k)) {
                damage.Add(before[k].bounds);
                damage.Add(after[k].bounds);
            }
        return;
    }
    for (std::size_t k = head; k < na - tail; ++k) damage.Add(before[k].bounds);
    for (std::size_t k = head; k < nb - tail; ++k) damage.Add(after[k].bounds);
}

void CanvasRenderer::DrawWhole(RenderTarget& target, const Color& background) {
    // A backdrop over the whole frame hides the clear colour: clearing would be wasted work.
    if (!current.Items().empty() && current.CoversFrame(0) && target.KeepsFrame()) target.SetClip(std::nullopt);
    else target.BeginFrame(background);
    for (std::size_t i = 0; i < current.Items().size(); ++i) current.Replay(i, target, std::nullopt);
    target.SetClip(std::nullopt);
    target.EndFrame();
}

void CanvasRenderer::DrawDamaged(RenderTarget& target, const Color& background) {
    const auto& items = current.Items();
    for (const PixelRect& rect : damage.Rects()) {
        target.ClearRect(rect, background);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].bounds.Overlaps(rect)) current.Replay(i, target, rect);
    }
    target.SetClip(std::nullopt);
    target.EndFrame(damage.Rects());
}

}  // namespace engine

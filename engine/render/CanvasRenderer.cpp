#include "engine/render/CanvasRenderer.h"

#include "engine/render/CanvasWalker.h"
#include "engine/render/Graphic.h"
#include "engine/core/Screen.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Smaller opaque draws hide too little to pay for looking.
constexpr long long MIN_OCCLUDER_AREA = 128 * 128;
// Past this many pieces an item is drawn whole: each piece replays all its draws.
constexpr std::size_t MAX_PIECES = 8;

// Adds to `out` the parts of `rect` outside `hole` (at most four rectangles).
void Subtract(const PixelRect& rect, const PixelRect& hole, std::vector<PixelRect>& out) {
    PixelRect inside = rect.Intersect(hole);
    if (inside.Empty()) {
        out.push_back(rect);
        return;
    }
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) out.push_back({x, y, w, h});
    };
    add(rect.x, rect.y, rect.width, inside.y - rect.y);
    add(rect.x, inside.Bottom(), rect.width, rect.Bottom() - inside.Bottom());
    add(rect.x, inside.y, inside.x - rect.x, inside.height);
    add(inside.Right(), inside.y, rect.Right() - inside.Right(), inside.height);
}

}  // namespace

bool CanvasRenderer::Render(const SceneManager& scenes, RenderTarget& target, const Color& background) {
    glm::ivec2 pixels = target.PixelSize();
    Record(scenes, pixels);
    occludersFound = false;
    matched = false;
    damage.Reset(pixels);
    bool whole = !valid || &target != lastTarget || pixels != lastSize || background != lastBackground;
    if (!whole) {
        Compare(target);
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
    std::swap(opaque, lastOpaque);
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
            auto* graphic = KindCast<Graphic>(object.ComponentAt(i));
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

void CanvasRenderer::Compare(RenderTarget& target) {
    const auto& before = previous.Items();
    const auto& after = current.Items();
    std::size_t na = before.size(), nb = after.size();
    // Items outside the middle that differs are the same draws in the same order: their pixels
    // stay unless a changed item overlaps them, and its rectangles are redrawn whole.
    std::size_t head = 0;
    while (head < na && head < nb && current.SameItem(head, previous, head, &target)) ++head;
    std::size_t tail = 0;
    while (tail < na - head && tail < nb - head && current.SameItem(nb - 1 - tail, previous, na - 1 - tail, &target)) ++tail;
    if (head == na && head == nb) return;
    matched = true;
    sameHead = head;
    sameTail = tail;
    // Between the two, with as many items as before, an item may still be drawn as it was.
    unchanged.clear();
    if (na == nb)
        for (std::size_t k = head; k < nb - tail; ++k) unchanged.push_back(current.SameItem(k, previous, k, &target) ? 1 : 0);
    // An unchanged item after the middle covered the same pixels in the last frame: a change
    // wholly under its opaque part shows nowhere (a menu animating under a panel).
    FindOccluders(target);
    std::size_t lasting = nb - tail;
    auto add = [&](const PixelRect& rect) {
        for (const Occluder& o : occluders)
            if (o.item >= lasting && o.area.Intersect(rect) == rect) return;
        damage.Add(rect);
    };
    if (na == nb) {
        for (std::size_t k = head; k < na - tail; ++k)
            if (!unchanged[k - head]) {
                add(before[k].bounds);
                add(after[k].bounds);
            }
        return;
    }
    for (std::size_t k = head; k < na - tail; ++k) add(before[k].bounds);
    for (std::size_t k = head; k < nb - tail; ++k) add(after[k].bounds);
}

void CanvasRenderer::DrawWhole(RenderTarget& target, const Color& background) {
    // A backdrop over the whole frame hides the clear colour: clearing would be wasted work.
    if (!current.Items().empty() && current.CoversFrame(0) && target.KeepsFrame()) target.SetClip(std::nullopt);
    else target.BeginFrame(background);
    FindOccluders(target);
    DrawItems(target, std::nullopt);
    target.SetClip(std::nullopt);
    target.EndFrame();
}

void CanvasRenderer::DrawDamaged(RenderTarget& target, const Color& background) {
    FindOccluders(target);
    for (const PixelRect& rect : damage.Rects()) {
        // Under an opaque item that covers the whole rectangle (the backdrop, mostly) the
        // background colour would never show: filling it first only costs a pass over memory.
        bool covered = std::any_of(occluders.begin(), occluders.end(),
                                   [&](const Occluder& o) { return o.area.Intersect(rect) == rect; });
        if (!covered) target.ClearRect(rect, background);
        DrawItems(target, rect);
    }
    target.SetClip(std::nullopt);
    target.EndFrame(damage.Rects());
}

void CanvasRenderer::FindOccluders(RenderTarget& target) {
    if (occludersFound) return;
    occludersFound = true;
    opaque.clear();
    const auto& items = current.Items();
    std::size_t na = previous.Items().size(), nb = items.size();
    // The first item hides nothing, but where it is opaque a damaged rectangle need not be cleared.
    for (std::size_t i = 0; i < nb; ++i) {
        if (items[i].bounds.Area() < MIN_OCCLUDER_AREA) continue;
        std::optional<std::size_t> before;
        if (matched && i < sameHead) before = i;
        else if (matched && i >= nb - sameTail) before = i + na - nb;
        else if (matched && na == nb && unchanged[i - sameHead]) before = i;
        if (before) {
            auto at = std::lower_bound(lastOpaque.begin(), lastOpaque.end(), *before,
                                       [](const Occluder& o, std::size_t item) { return o.item < item; });
            for (; at != lastOpaque.end() && at->item == *before; ++at) opaque.push_back({i, at->area});
            continue;
        }
        cut.clear();
        current.OpaqueAreas(i, target, cut);
        for (const PixelRect& area : cut)
            if (area.Area() >= MIN_OCCLUDER_AREA) opaque.push_back({i, area});
    }
    occluders = opaque;
    std::stable_sort(occluders.begin(), occluders.end(),
                     [](const Occluder& a, const Occluder& b) { return a.area.Area() > b.area.Area(); });
}

void CanvasRenderer::DrawItems(RenderTarget& target, const std::optional<PixelRect>& area) {
    const auto& items = current.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PixelRect& bounds = items[i].bounds;
        if (area && !bounds.Overlaps(*area)) continue;
        pieces.assign(1, area ? bounds.Intersect(*area) : bounds);
        bool hidden = false;
        for (std::size_t k = 0; k < occluders.size() && !pieces.empty(); ++k) {
            if (occluders[k].item <= i || !occluders[k].area.Overlaps(bounds)) continue;
            cut.clear();
            for (const PixelRect& piece : pieces) Subtract(piece, occluders[k].area, cut);
            if (cut.size() > MAX_PIECES) break;
            pieces.swap(cut);
            hidden = true;
        }
        if (!hidden) {
            current.Replay(i, target, area);
            continue;
        }
        for (const PixelRect& piece : pieces) current.Replay(i, target, piece);
    }
}

}  // namespace engine

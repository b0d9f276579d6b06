#pragma once

#include "engine/render/Color.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/core/SceneManager.h"

#include <optional>
#include <vector>

namespace engine {

// Draws the loaded scenes' canvases into a render target: every enabled graphic of every active
// object, in hierarchy order, with the opacity of its canvas groups and the clip of its masks.
// Each frame is first recorded and compared with the last one drawn into the same target: an
// unchanged frame draws and presents nothing; a changed one redraws only the rectangles where
// the two differ when the target keeps its pixels, else the whole frame. What a later opaque
// draw covers (a backdrop, a panel over the menu) is not drawn. Owns the two recorded frames;
// reads the scene only. Main thread only.
class CanvasRenderer {
public:
    // Draws one frame cleared to `background`; false when it was the same as the last one and
    // nothing was drawn.
    bool Render(const SceneManager& scenes, RenderTarget& target, const Color& background = Color::Black());
    // Draws the next frame whole (the target lost or was given other pixels).
    void Invalidate() { valid = false; }
    // The rectangles redrawn by the last frame that drew something (the whole frame included).
    std::span<const PixelRect> LastDamage() const { return damage.Rects(); }

private:
    void Record(const SceneManager& scenes, glm::ivec2 pixels);
    // Fills `damage` with where the recorded frame differs from the one drawn before (a change
    // hidden in both frames under the same opaque draw left out).
    void Compare(RenderTarget& target);
    void DrawWhole(RenderTarget& target, const Color& background);
    void DrawDamaged(RenderTarget& target, const Color& background);
    // Finds the large rectangles that items paint opaquely, which hide what is drawn before them
    // (the largest first).
    void FindOccluders(RenderTarget& target);
    // Draws the items that meet `area` (none: the whole frame) inside it, except where a later
    // item hides them.
    void DrawItems(RenderTarget& target, const std::optional<PixelRect>& area);

    struct Occluder {
        std::size_t item = 0;
        PixelRect area;
    };

    std::vector<GameObject*> roots;
    DrawList current;
    DrawList previous;
    DamageRegion damage;
    std::vector<Occluder> occluders;
    bool occludersFound = false;
    // The large opaque areas of the items of this frame and of the last one drawn, by item in
    // order: an item drawn the same as in the last frame paints the same, so looking it up again
    // (a texture look-up per quad, a text's every glyph) is spared.
    std::vector<Occluder> opaque;
    std::vector<Occluder> lastOpaque;
    // The items before sameHead and the last sameTail are the last frame's, in the same order.
    bool matched = false;
    std::size_t sameHead = 0;
    std::size_t sameTail = 0;
    // With as many items as in the last frame: whether each item from sameHead up to the last
    // sameTail is drawn as it was (1) or changed (0).
    std::vector<unsigned char> unchanged;
    std::vector<PixelRect> pieces;
    std::vector<PixelRect> cut;
    bool valid = false;
    const RenderTarget* lastTarget = nullptr;
    glm::ivec2 lastSize{0, 0};
    Color lastBackground;
};

}  // namespace engine

#pragma once

#include "engine/render/Color.h"
#include "engine/render/DamageRegion.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderTarget.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace engine {

// Draws the loaded scenes' canvases into a render target: every enabled graphic of every active
// object, in hierarchy order, with the opacity of its canvas groups and the clip of its masks.
// Each frame is first recorded and compared with the last one drawn into the same target: an
// unchanged frame draws and presents nothing; a changed one redraws only the rectangles where
// the two differ when the target keeps its pixels, else the whole frame. Owns the two recorded
// frames; reads the scene only. Main thread only.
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
    // Fills `damage` with where the recorded frame differs from the one drawn before.
    void Compare();
    void DrawWhole(RenderTarget& target, const Color& background);
    void DrawDamaged(RenderTarget& target, const Color& background);

    std::vector<GameObject*> roots;
    DrawList current;
    DrawList previous;
    DamageRegion damage;
    bool valid = false;
    const RenderTarget* lastTarget = nullptr;
    glm::ivec2 lastSize{0, 0};
    Color lastBackground;
};

}  // namespace engine

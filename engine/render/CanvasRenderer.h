#pragma once

#include "engine/render/Color.h"
#include "engine/render/RenderTarget.h"
#include "engine/core/SceneManager.h"

#include <vector>

namespace engine {

// Draws the loaded scenes' canvases into a render target: every enabled graphic of every active
// object, in hierarchy order, with the opacity of its canvas groups and the clip of its masks.
// Reads the scene only. Main thread only.
class CanvasRenderer {
public:
    // Draws one frame (begin, every graphic, end) cleared to `background`.
    void Render(const SceneManager& scenes, RenderTarget& target, const Color& background = Color::Black());

private:
    std::vector<GameObject*> roots;
};

}  // namespace engine

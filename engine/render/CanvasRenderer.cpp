#include "engine/render/CanvasRenderer.h"

#include "engine/render/CanvasWalker.h"
#include "engine/render/Graphic.h"
#include "engine/core/Screen.h"

#include <glm/glm.hpp>

#include <cmath>

namespace engine {

void CanvasRenderer::Render(const SceneManager& scenes, RenderTarget& target, const Color& background) {
    target.BeginFrame(background);
    glm::ivec2 pixels = target.PixelSize();
    glm::vec2 canvas = Screen::CanvasSize();
    float scaleX = pixels.x / canvas.x;
    float scaleY = pixels.y / canvas.y;
    // Canvas units (origin lower-left, y up) to pixels (origin upper-left, y down).
    glm::mat3 canvasToPixels(1.0f);
    canvasToPixels[0][0] = scaleX;
    canvasToPixels[1][1] = -scaleY;
    canvasToPixels[2][1] = static_cast<float>(pixels.y);

    std::optional<PixelRect> currentClip;
    bool clipSet = false;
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
            if (!clipSet || clip != currentClip) {
                target.SetClip(clip);
                currentClip = clip;
                clipSet = true;
            }
            float pixelsPerUnit = std::sqrt(std::abs(glm::determinant(glm::mat2(node.world)))) * scaleX;
            DrawContext context(target, canvasToPixels * node.world, node.alpha, pixelsPerUnit);
            graphic->Draw(context, node.rect);
        }
        return true;
    });
    target.SetClip(std::nullopt);
    target.EndFrame();
}

}  // namespace engine

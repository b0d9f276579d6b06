/*
 * Takes a picture by running layout on the loaded scenes and rendering them into a fresh surface
 * target, apart from any target the render system has.
 */
#include "engine/runtime/Screenshot.h"

#include "engine/render/CanvasRenderer.h"
#include "engine/core/Engine.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Screen.h"

namespace engine {

std::unique_ptr<SurfaceRenderTarget> Screenshot::Capture(Engine& engine) {
    auto target = std::make_unique<SurfaceRenderTarget>(Screen::Width(), Screen::Height());
    // Layout comes before drawing so that the picture uses current rectangles. Without a render
    // system the background stays black.
    LayoutSystem::Run(engine.Scenes());
    Color background = Color::Black();
    if (auto* render = engine.GetSystem<RenderSystem>()) background = render->background;
    CanvasRenderer renderer;
    renderer.Render(engine.Scenes(), *target, background);
    return target;
}

bool Screenshot::Save(Engine& engine, const std::filesystem::path& path) {
    return Capture(engine)->SavePng(path);
}

}  // namespace engine

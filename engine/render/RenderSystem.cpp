/*
 * Renders the current engine's scenes into the target and records whether anything was drawn.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"

namespace engine {

void RenderSystem::OnRender() {
    auto* engine = Engine::Current();
    // Cleared first, so the early return reports false.
    lastFrameDrew = false;
    if (!target || !engine) return;
    lastFrameDrew = renderer.Render(engine->Scenes(), *target, background);
}

}  // namespace engine

#include "engine/render/RenderSystem.h"

#include "engine/core/Engine.h"

namespace engine {

void RenderSystem::OnRender() {
    auto* engine = Engine::Current();
    if (!target || !engine) return;
    renderer.Render(engine->Scenes(), *target, background);
}

}  // namespace engine

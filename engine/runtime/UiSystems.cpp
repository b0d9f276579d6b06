/*
 * Sets up the interface systems an engine needs before it can take input, lay out and draw.
 */
#include "engine/runtime/UiSystems.h"

#include "engine/ui/DrawnSprites.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {

// Adds just the systems that are missing, so a repeated call keeps the existing ones, along with a
// target already set.
void InstallUiSystems(Engine& engine) {
    if (!engine.GetSystem<EventSystem>()) engine.AddSystem(std::make_shared<EventSystem>());
    if (!engine.GetSystem<LayoutSystem>()) engine.AddSystem(std::make_shared<LayoutSystem>());
    if (!engine.GetSystem<RenderSystem>()) engine.AddSystem(std::make_shared<RenderSystem>());
    DrawnSprites::Register();
}

}  // namespace engine

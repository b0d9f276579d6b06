/*
 * Adds the event, layout and render systems that an engine does not have yet, in that order, then
 * registers the drawn sprites; a system already found is left in place.
 */
#include "engine/UiSystems.h"

#include "engine/DrawnSprites.h"
#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/LayoutSystem.h"
#include "engine/RenderSystem.h"

namespace engine {

void InstallUiSystems(Engine& engine) {
    if (!engine.GetSystem<EventSystem>()) engine.AddSystem(std::make_shared<EventSystem>());
    if (!engine.GetSystem<LayoutSystem>()) engine.AddSystem(std::make_shared<LayoutSystem>());
    if (!engine.GetSystem<RenderSystem>()) engine.AddSystem(std::make_shared<RenderSystem>());
    DrawnSprites::Register();
}

}  // namespace engine

#include "engine/ui/LayoutSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

void Measure(GameObject& object, int axis) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* child = object.Child(i)) Measure(*child, axis);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* group = KindCast<LayoutGroup>(object.ComponentAt(i)); group && group->IsActiveAndEnabled())
            group->Measure(axis);
}

void Arrange(GameObject& object, int axis) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* fitter = KindCast<ContentSizeFitter>(object.ComponentAt(i)); fitter && fitter->IsActiveAndEnabled())
            fitter->Apply(axis);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* group = KindCast<LayoutGroup>(object.ComponentAt(i)); group && group->IsActiveAndEnabled())
            group->Arrange(axis);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* child = object.Child(i)) Arrange(*child, axis);
}

}  // namespace

void LayoutSystem::OnLayout() {
    if (auto* engine = Engine::Current()) Run(engine->Scenes());
}

void LayoutSystem::Run(GameObject& root) {
    for (int axis = 0; axis < 2; ++axis) {
        Measure(root, axis);
        Arrange(root, axis);
    }
}

void LayoutSystem::Run(const SceneManager& scenes) {
    for (int axis = 0; axis < 2; ++axis)
        for (Scene* scene : scenes.LoadedScenes())
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                if (GameObject* root = scene->RootAt(i)) {
                    Measure(*root, axis);
                    Arrange(*root, axis);
                }
}

}  // namespace engine

#include "engine/ui/LayoutSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Ptr.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
namespace {

void MeasureOne(GameObject& object, int axis);
void ArrangeOne(GameObject& object, int axis);

void Measure(GameObject& object, int axis) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* child = object.Child(i)) Measure(*child, axis);
    MeasureOne(object, axis);
}

void Arrange(GameObject& object, int axis) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    ArrangeOne(object, axis);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        if (GameObject* child = object.Child(i)) Arrange(*child, axis);
}

bool LaysOut(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (KindCast<LayoutGroup>(object.ComponentAt(i)) || KindCast<ContentSizeFitter>(object.ComponentAt(i)))
            return true;
    return false;
}

// The objects of the loaded scenes that carry a layout group or a size fitter, root by root, in
// the order the two passes meet them (children before their parent to measure, parents first to
// arrange), collected again only after the hierarchy changed: most of a scene lays nothing out,
// and walking all of it four times a frame costs in proportion to the whole scene.
struct LayoutObjects {
    struct Root {
        std::vector<Ptr<GameObject>> measured;
        std::vector<Ptr<GameObject>> arranged;
    };
    const SceneManager* scenes = nullptr;
    std::optional<std::uint64_t> version;
    std::vector<Root> roots;

    void CollectFrom(GameObject& object, Root& root) {
        if (!object.ActiveSelf() || !object.IsAlive()) return;
        bool lays = LaysOut(object);
        if (lays) root.arranged.emplace_back(&object);
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (GameObject* child = object.Child(i)) CollectFrom(*child, root);
        if (lays) root.measured.emplace_back(&object);
    }

    void Refresh(const SceneManager& from) {
        if (scenes == &from && version == GameObject::HierarchyVersion()) return;
        scenes = &from;
        roots.clear();
        for (Scene* scene : from.LoadedScenes())
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                if (GameObject* root = scene->RootAt(i)) CollectFrom(*root, roots.emplace_back());
        std::erase_if(roots, [](const Root& r) { return r.arranged.empty(); });
        version = GameObject::HierarchyVersion();
    }
};

LayoutObjects& CollectedLayoutObjects() {
    static LayoutObjects objects;
    return objects;
}

// Whether a collected object is still laid out: a layout call that changed the hierarchy may
// have destroyed or hidden it since (what it showed is collected for the next pass).
bool StillLaidOut(const Ptr<GameObject>& handle, std::uint64_t collectedAt) {
    GameObject* object = handle.Get();
    if (!object) return false;
    return collectedAt == GameObject::HierarchyVersion() || object->ActiveInHierarchy();
}

void MeasureOne(GameObject& object, int axis) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* group = KindCast<LayoutGroup>(object.ComponentAt(i)); group && group->IsActiveAndEnabled())
            group->Measure(axis);
}

void ArrangeOne(GameObject& object, int axis) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* fitter = KindCast<ContentSizeFitter>(object.ComponentAt(i)); fitter && fitter->IsActiveAndEnabled())
            fitter->Apply(axis);
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* group = KindCast<LayoutGroup>(object.ComponentAt(i)); group && group->IsActiveAndEnabled())
            group->Arrange(axis);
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
    LayoutObjects& objects = CollectedLayoutObjects();
    objects.Refresh(scenes);
    std::uint64_t collectedAt = GameObject::HierarchyVersion();
    // By index, each bound read again: a layout call that runs the layout itself collects anew.
    auto& roots = objects.roots;
    for (int axis = 0; axis < 2; ++axis)
        for (std::size_t r = 0; r < roots.size(); ++r) {
            for (std::size_t k = 0; r < roots.size() && k < roots[r].measured.size(); ++k)
                if (Ptr<GameObject> object = roots[r].measured[k]; StillLaidOut(object, collectedAt))
                    MeasureOne(*object.Get(), axis);
            for (std::size_t k = 0; r < roots.size() && k < roots[r].arranged.size(); ++k)
                if (Ptr<GameObject> object = roots[r].arranged[k]; StillLaidOut(object, collectedAt))
                    ArrangeOne(*object.Get(), axis);
        }
}

}  // namespace engine

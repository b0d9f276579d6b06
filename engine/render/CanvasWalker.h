#pragma once

#include "engine/render/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Geometry.h"
#include "engine/render/RectMask2D.h"
#include "engine/core/SceneManager.h"

#include <glm/mat3x3.hpp>

#include <optional>
#include <vector>

namespace engine {

// One object met by the walk: its placement in world (canvas) space, the opacity its groups
// leave, the clip of the masks above it (a world-space box), and whether the pointer may hit it.
struct CanvasNode {
    GameObject* object = nullptr;
    glm::mat3 world{1.0f};
    Rect rect;
    float alpha = 1.0f;
    std::optional<Rect> clip;
    bool raycastable = true;
};

// Visits the active objects of the loaded scenes in drawing order: canvases by sorting order
// (scene order among equals), each subtree depth first, parents before children, siblings in
// order. Drawing and pointer hit tests share it so they agree on what is on top. Main thread only.
class CanvasWalker {
public:
    // The roots of the loaded scenes in drawing order (reuses `out`).
    static void SortedRoots(const SceneManager& scenes, std::vector<GameObject*>& out);

    // Calls `visit(const CanvasNode&)` for every active object; a visit returning false skips
    // that object's children.
    template <typename F>
    static void Walk(const SceneManager& scenes, std::vector<GameObject*>& rootsBuffer, F&& visit) {
        SortedRoots(scenes, rootsBuffer);
        Rect screen{{0.0f, 0.0f}, CanvasArea()};
        for (GameObject* root : rootsBuffer) {
            CanvasNode top;
            top.world = glm::mat3(1.0f);
            WalkNode(*root, top, screen, visit);
        }
    }

private:
    static glm::vec2 CanvasArea();

    template <typename F>
    static void WalkNode(GameObject& object, const CanvasNode& parent, const Rect& parentRect, F& visit) {
        if (!object.ActiveSelf() || !object.IsAlive()) return;
        const RectTransform& t = object.Transform();
        CanvasNode node;
        node.object = &object;
        node.world = parent.world * t.LocalToParent(parentRect);
        node.rect = t.RectIn(parentRect);
        node.alpha = parent.alpha;
        node.clip = parent.clip;
        node.raycastable = parent.raycastable;
        if (auto* group = Find<CanvasGroup>(object); group && group->Enabled()) {
            node.alpha = group->ignoreParentGroups ? group->alpha : node.alpha * group->alpha;
            node.raycastable = group->ignoreParentGroups ? group->blocksRaycasts : node.raycastable && group->blocksRaycasts;
        }
        if (!visit(static_cast<const CanvasNode&>(node))) return;
        if (auto* mask = Find<RectMask2D>(object); mask && mask->Enabled()) {
            Rect box = Bounds(node.world, node.rect);
            node.clip = node.clip ? node.clip->Intersect(box) : box;
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i)
            if (GameObject* child = object.Child(i)) WalkNode(*child, node, node.rect, visit);
    }

    static Rect Bounds(const glm::mat3& world, const Rect& rect);

    // The object's first T (GetComponent without a dynamic_cast per component: T marks its kind).
    template <typename T>
    static T* Find(const GameObject& object) {
        for (std::size_t i = 0; i < object.ComponentCount(); ++i)
            if (T* found = KindCast<T>(object.ComponentAt(i))) return found;
        return nullptr;
    }
};

}  // namespace engine

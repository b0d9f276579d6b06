#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Controls a whole subtree: its opacity, whether its selectables take input, and whether its
// graphics can be hit by the pointer. Groups multiply down the hierarchy unless one ignores its
// parents. Owned by its GameObject; main thread only.
class CanvasGroup : public Component {
public:
    CanvasGroup() { MarkKind<CanvasGroup>(); }

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The opacity the groups of `object` and its ancestors leave.
    static float GroupAlpha(const GameObject& object);
    // Whether every group over `object` lets its selectables take input.
    static bool GroupsAllowInteraction(const GameObject& object);
    // Whether every group over `object` lets the pointer hit it.
    static bool GroupsBlockRaycasts(const GameObject& object);
};

}  // namespace engine

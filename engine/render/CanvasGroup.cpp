/*
 * Answers group questions by walking from an object up through its ancestors, starting with the
 * object itself. Alpha multiplies along the way, while the two yes-or-no questions stop at the
 * first refusal.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// The object's first group. The buttons ask every frame, up their whole ancestry: a flag test per
// component rather than a dynamic_cast.
const CanvasGroup* GroupOf(const GameObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i)
        if (auto* group = KindCast<CanvasGroup>(object.ComponentAt(i))) return group;
    return nullptr;
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float alpha = 1.0f;
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* group = GroupOf(*o);
        // A disabled group counts as absent, so its ignoreParentGroups does not stop the walk
        // either.
        if (!group || !group->Enabled()) continue;
        // Applied before the break, so a group that ignores its parents still counts itself: 0.5
        // under 0.5 gives 0.25, or 0.5 when the inner one ignores parents.
        alpha *= group->alpha;
        if (group->ignoreParentGroups) break;
    }
    return alpha;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* group = GroupOf(*o);
        if (!group || !group->Enabled()) continue;
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent()) {
        const CanvasGroup* group = GroupOf(*o);
        if (!group || !group->Enabled()) continue;
        if (!group->blocksRaycasts) return false;
        if (group->ignoreParentGroups) break;
    }
    return true;
}

}  // namespace engine

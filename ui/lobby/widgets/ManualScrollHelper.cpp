/*
 * Moves the scroll area of its own object by adding a signed step to its normalized position.
 */
#include "ui/lobby/widgets/ManualScrollHelper.h"

#include "engine/core/GameObject.h"

void ManualScrollHelper::OnStart() {
    _scrollRect = engine::Ptr<engine::ScrollRect>(GetGameObject().GetComponent<engine::ScrollRect>());
}

void ManualScrollHelper::Move(float delta) {
    if (engine::ScrollRect* scroll = _scrollRect.Get())
        scroll->SetVerticalNormalizedPosition(scroll->VerticalNormalizedPosition() + delta);
}

// Down is negative: with the default step, 0.5 becomes 0.45.
void ManualScrollHelper::ScrollDown() { Move(-manualScrollDelta); }

void ManualScrollHelper::ScrollUp() { Move(manualScrollDelta); }

/*
 * Looks up the button once on creation, then presses it in any frame where the back key goes down.
 */
#include "application/services/MobileBack.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace Tessary::Application {

void MobileBack::OnCreated() { button = engine::Ptr<engine::Button>(GetGameObject().GetComponent<engine::Button>()); }

void MobileBack::OnUpdate() {
    if (!engine::Input::BackKeyDown()) return;
    if (auto* b = button.Get()) b->Press();
}

}  // namespace Tessary::Application

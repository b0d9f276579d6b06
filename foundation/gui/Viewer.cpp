/*
 * Settles on creation which object the view shows and hides, keeping a live one set beforehand.
 */
#include "foundation/gui/Viewer.h"

namespace Common::GUI {

void Viewer::OnCreated() { CheckObjectToHide(); }

void Viewer::OnDestroyed() { isDestroyed = true; }

void Viewer::CheckObjectToHide() {
    if (isDestroyed || objectToHide) return;
    objectToHide = engine::Ptr<engine::GameObject>(&GetGameObject());
}

}  // namespace Common::GUI

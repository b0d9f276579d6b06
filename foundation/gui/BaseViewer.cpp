/*
 * Switches a plain view's object on or off, resolving it first and doing nothing when it is null.
 */
#include "foundation/gui/BaseViewer.h"

namespace Common::GUI {

void BaseViewer::Show() {
    CheckObjectToHide();
    if (engine::GameObject* o = objectToHide.Get()) o->SetActive(true);
}

void BaseViewer::Hide() {
    CheckObjectToHide();
    if (engine::GameObject* o = objectToHide.Get()) o->SetActive(false);
}

}  // namespace Common::GUI

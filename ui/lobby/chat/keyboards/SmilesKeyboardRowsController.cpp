/*
 * Makes its keys from numbers instead of Rows, which it does not read: a _count of 3 gives the
 * items 0, 1 and 2.
 */
#include "ui/lobby/chat/keyboards/SmilesKeyboardRowsController.h"

#include "engine/core/Log.h"

namespace Tessary::UI {

std::string SmilesKeyboardRowsController::Item(int index) { return engine::Format("<sprite={0}>", index); }

void SmilesKeyboardRowsController::CreateRows() {
    for (int i = 0; i < _count; ++i) CreateItem(Item(i), _parent.Get());
}

}  // namespace Tessary::UI

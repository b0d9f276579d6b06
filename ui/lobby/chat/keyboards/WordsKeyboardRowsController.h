#pragma once

#include "ui/lobby/chat/keyboards/BaseKeyboardRowsController.h"

namespace Tessary::UI {

// The quick-phrases keyboard: one key per row, standing for the row's whole phrase. A row may
// name a text id ("ID_..."): its key then stands for that text in the interface language of the
// moment the keys are made. Owns its keys; main thread only.
class WordsKeyboardRowsController : public BaseKeyboardRowsController {
protected:
    void CreateRows() override;
};

}  // namespace Tessary::UI

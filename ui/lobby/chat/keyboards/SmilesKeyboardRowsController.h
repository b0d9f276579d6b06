#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "ui/lobby/chat/keyboards/BaseKeyboardRowsController.h"

namespace Tessary::UI {

// The emoticon keyboard: `_count` keys under `_parent`, key i standing for the inline sprite tag
// "<sprite=i>" that chat lines draw as emoticon i. Owns its keys; main thread only.
class SmilesKeyboardRowsController : public BaseKeyboardRowsController {
public:
    // The drawn emoticons "Emoticon_0" to "Emoticon_23".
    static constexpr int EMOTICON_COUNT = 24;

    int _count = EMOTICON_COUNT;
    engine::Ptr<engine::GameObject> _parent;

    // The item of emoticon `index`.
    static std::string Item(int index);

protected:
    void CreateRows() override;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"

namespace engine {
class Scrollbar;
}

namespace Tessary::UI {

// The up and down buttons beside the chat's scroll area: each moves the scrollbar by `_step`
// (the scrollbar keeps its value within its range) and reports the press. Main thread only.
class ScrollButtonsController : public engine::Component {
public:
    engine::Signal<> OnButtonPressed;

    float _step = 0.1f;
    engine::Ptr<engine::Scrollbar> _scrollbar;

    // Scene buttons.
    void ButtonUpPressed();
    void ButtonDownPressed();

protected:
    virtual void OnOnButtonPressed();
};

}  // namespace Tessary::UI

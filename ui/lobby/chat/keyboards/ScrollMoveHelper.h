#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"

namespace Tessary::UI {

// Tells the chat that the player took hold of its scroll area: a pointer going down on it, or
// the mouse wheel turned over it (a desktop's way of scrolling). It consumes neither, so the
// scroll view still drags and scrolls. Main thread only.
class ScrollMoveHelper : public engine::Component, public engine::IPointerDownHandler, public engine::IScrollHandler {
public:
    engine::Signal<> OnDown;

    bool OnPointerDown(engine::PointerEventData& data) override;
    bool OnScroll(engine::PointerEventData& data) override;

protected:
    virtual void OnOnDown();
};

}  // namespace Tessary::UI

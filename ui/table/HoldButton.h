#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace Tessary::UI {

// A button that is held: Pressed when the pointer goes down on it, Released when that pointer
// comes up again (wherever it is then), while it is interactable. Owned by its GameObject; main
// thread only.
class HoldButton : public engine::Selectable {
public:
    engine::Signal<> Pressed;
    engine::Signal<> Released;

    bool OnPointerDown(engine::PointerEventData& data) override;
    bool OnPointerUp(engine::PointerEventData& data) override;

private:
    bool held = false;
};

}  // namespace Tessary::UI

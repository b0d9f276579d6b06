#pragma once

#include "engine/ui/Selectable.h"
#include "engine/core/Signal.h"

namespace engine {

// A button: a click on it (press and release over it) raises OnClick while it is interactable.
// Listeners are removed one by one through their connection, or all at once with RemoveAll.
// Owned by its GameObject; main thread only.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> OnClick;

    // Clicks the button from code, as a tap on it would (only while it is active and interactable).
    void Press();

    bool OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine

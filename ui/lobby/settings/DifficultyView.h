#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/Toggle.h"
#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The settings page with the three difficulty toggles. The choice has no effect on any game (the
// server plays the bots). Owned by its GameObject; main thread only.
class DifficultyView : public Common::GUI::BaseViewer {
public:
    engine::Ptr<engine::Toggle> easyToggle;
    engine::Ptr<engine::Toggle> mediumToggle;
    engine::Ptr<engine::Toggle> hardToggle;

    // Bound to the toggles; does nothing.
    void OnDifficultyChoose(int difficulty) { (void)difficulty; }
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Ptr.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/widgets/CustomButtonPress.h"

#include <vector>

namespace Tessary::UI {

// The store's tab bar: the pressed tab shows its active look, every other its inactive look; a
// new show starts on the first tab. Names the tab buttons it does not own; main thread only.
class GoodiesStoreView : public Common::GUI::BaseViewer {
public:
    // The tab buttons, in order (scene setup).
    std::vector<engine::Ptr<CustomButtonPress>> _buttons;

    // Bound to the tabs: the tab at `buttonId` active, the others inactive.
    void OnButtonPressed(int buttonId);
    // Shows the bar with the first tab active.
    void Show() override;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Ptr.h"
#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

class SettingsView;

// The buttons page of the settings panel, whose buttons open the sub-pages. Showing it puts the
// panel's own title in the header. Owned by its GameObject; main thread only.
class SettingsButtonsView : public Common::GUI::BaseViewer {
public:
    // The panel, for its header.
    engine::Ptr<SettingsView> settingsView;

    void Show() override;
};

}  // namespace Tessary::UI

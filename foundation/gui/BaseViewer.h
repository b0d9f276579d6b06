#pragma once

#include "foundation/gui/IViewer.h"
#include "foundation/gui/Viewer.h"

namespace Common::GUI {

// A plain view: Show activates objectToHide, Hide deactivates it (each resolving it first).
class BaseViewer : public Viewer, public IViewer {
public:
    bool HideOnAwake() const override { return hideOnAwake; }
    void Show() override;
    void Hide() override;
};

}  // namespace Common::GUI

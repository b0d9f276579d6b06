#pragma once

#include "foundation/gui/IDisplayer.h"

namespace Common::GUI {

// The displayer service: its events start with no listeners; Dispose drops every listener.
// Registered in the container under IDisplayer. Main thread only.
class Displayer final : public IDisplayer {
public:
    TargetEvent& DisplayTargetViewer() override { return displayTargetViewer; }
    TypeEvent& DisplayViewer() override { return displayViewer; }
    TypeEvent& Hided() override { return hided; }
    ObjectEvent& TargetHided() override { return targetHided; }

    std::type_index ItemType() const override { return typeid(IDisplayer); }
    void Dispose() override;

private:
    TargetEvent displayTargetViewer;
    TypeEvent displayViewer;
    TypeEvent hided;
    ObjectEvent targetHided;
};

}  // namespace Common::GUI

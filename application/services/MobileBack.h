#pragma once

#include "engine/ui/Button.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace Tessary::Application {

// Makes the back key (Escape) press the button of its own object, as a touch on it would
// (only while the button is active and interactable).
class MobileBack : public engine::Component {
public:
    engine::Ptr<engine::Button> button;

protected:
    void OnCreated() override;
    void OnUpdate() override;
};

}  // namespace Tessary::Application

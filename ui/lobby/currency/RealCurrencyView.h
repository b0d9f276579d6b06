#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseViewer.h"

namespace Tessary::UI {

// The store's real-money section: a cash-in and a cash-out amount, each a slider whose value its
// label echoes and a custom amount field that empties when its edit ends. No money moves: the
// buttons do nothing. Names scene objects it does not own; its subscriptions end with it. Main
// thread only.
class RealCurrencyView : public Common::GUI::BaseViewer {
public:
    // Scene setup.
    engine::Ptr<engine::Slider> cashInSlider;
    engine::Ptr<engine::Text> cashInTextValue;
    engine::Ptr<engine::InputField> cashInCustomInput;
    engine::Ptr<engine::Slider> cashOutSlider;
    engine::Ptr<engine::Text> cashOutTextValue;
    engine::Ptr<engine::InputField> cashOutCustomInput;

    // Shows the section with both sliders at 1.
    void Show() override;
    // The section's buttons: nothing happens.
    void OnCashInButtonClicked() {}
    void OnDeleteButtonClicked() {}

protected:
    void OnCreated() override;

private:
    engine::ScopedConnection cashInChanged;
    engine::ScopedConnection cashOutChanged;
    engine::ScopedConnection cashInEdited;
    engine::ScopedConnection cashOutEdited;
};

}  // namespace Tessary::UI

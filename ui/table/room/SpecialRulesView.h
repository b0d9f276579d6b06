#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "server/data/SpecialRules.h"

#include <memory>

namespace Tessary::UI {

// The three optional rules of a game (highlighting, seka, whitewash), each a slider used as a
// switch (1 on, anything else off). It edits the record it is shown with in place, so the waiting
// room's record changes with every switch; closing it raises Updated. Also writes the caption of
// the waiting room's rules button. Owned by its GameObject; main thread only.
class SpecialRulesView : public Common::GUI::BaseTargetViewer<std::shared_ptr<::Server::Data::SpecialRules>> {
public:
    // Raised when the view is hidden while it holds a record.
    engine::Signal<> Updated;
    engine::Ptr<engine::Slider> hightlightingToggle;
    engine::Ptr<engine::Slider> sekaToggle;
    engine::Ptr<engine::Slider> whitewashToggle;
    engine::Ptr<engine::Text> buttonInfo;

    using BaseTargetViewer::Show;
    // Shows the rules on the switches (reporting nothing), then follows the switches.
    void Show(std::shared_ptr<::Server::Data::SpecialRules> rules) override;
    // Raises Updated when a record is held, lets the record go and hides.
    void Hide() override;
    // The rules button's caption: how many of the three rules are on.
    void UpdateButtonInfo(const std::shared_ptr<::Server::Data::SpecialRules>& rules);

private:
    void OnRulesChanged();
    void StopListening();

    engine::ScopedConnection highlightingChanged;
    engine::ScopedConnection sekaChanged;
    engine::ScopedConnection whitewashChanged;
};

}  // namespace Tessary::UI

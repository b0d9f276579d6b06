#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/ui/Text.h"
#include "foundation/gui/BaseTargetViewer.h"
#include "ui/table/popups/CancelModel.h"

#include <memory>

namespace Tessary::UI::Popups::WarningPopup {

// The countdown shown beside a confirmation: seconds on a red or green back, counting down once a
// second on the engine's scheduler and running the model's action once at 0; the number then
// stays at "0" until the popup hides. Hiding or destroying it stops the countdown. Owns its
// countdown; owned by its GameObject; main thread only.
class CancelPopupView : public Common::GUI::BaseTargetViewer<std::shared_ptr<CancelModel>> {
public:
    engine::Ptr<engine::Text> _timerText;
    engine::Ptr<engine::GameObject> redTimerBack;
    engine::Ptr<engine::GameObject> greenTimerBack;

    using BaseTargetViewer::Show;
    // Shows the model's back and starts its countdown (replacing a running one).
    void Show(std::shared_ptr<CancelModel> model) override;
    // Stops the countdown, hides and puts both backs and the number away.
    void Hide() override;

    // Whether a countdown runs.
    bool Counting() const { return countdown.Active(); }

protected:
    void OnDestroyed() override;

private:
    void ShowLook(TimerColor color);
    void SetTimerText(int seconds);

    engine::Subscription countdown;
    int counter = 0;
};

}  // namespace Tessary::UI::Popups::WarningPopup

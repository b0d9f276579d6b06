/*
 * Shows a popup with an optional countdown that runs the model's action at 0. Show cancels the
 * former countdown, starts a new one if the model has a positive time, and then sets the look by
 * colour. The popup does not close itself at 0; that is left to the action.
 */
#include "ui/table/popups/CancelPopupView.h"

#include "engine/core/Engine.h"

#include <string>

namespace Tessary::UI::Popups::WarningPopup {
namespace {

void SetActive(const engine::Ptr<engine::GameObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void CancelPopupView::Show(std::shared_ptr<CancelModel> model) {
    // A missing model becomes a default one: no countdown, no action and the timer hidden.
    if (!model) model = std::make_shared<CancelModel>();
    BaseTargetViewer::Show(model);
    // This comes before the check on the time, so a model without a countdown also stops the
    // earlier one and its action.
    countdown.Cancel();
    if (model->TimerValue > 0) {
        counter = model->TimerValue;
        SetTimerText(counter);
        if (auto* engine = engine::Engine::Current()) {
            // The action as the model had it when shown, run once.
            countdown = engine->GetScheduler().Interval(1.0, [this, action = model->Action] {
                --counter;
                SetTimerText(counter);
                if (counter > 0) return;
                SetTimerText(0);
                countdown.Cancel();
                if (action) {
                    // The local copy keeps the function alive while it runs, even if it opens the
                    // popup again and replaces the countdown that holds `action`.
                    auto run = action;
                    run();
                }
            });
        }
    }
    // The look does not depend on the time: with TimerColor::None a positive time counts down
    // unseen and still runs the action.
    ShowLook(model->TimerColor);
}

void CancelPopupView::ShowLook(TimerColor color) {
    engine::GameObject* timer = _timerText ? &_timerText->GetGameObject() : nullptr;
    switch (color) {
        case TimerColor::None:
            SetActive(redTimerBack, false);
            SetActive(greenTimerBack, false);
            if (timer) timer->SetActive(false);
            break;
        case TimerColor::Red:
        case TimerColor::Green:
            if (timer) timer->SetActive(true);
            SetActive(redTimerBack, color == TimerColor::Red);
            SetActive(greenTimerBack, color == TimerColor::Green);
            break;
    }
}

void CancelPopupView::SetTimerText(int seconds) {
    if (auto* text = _timerText.Get()) text->SetText(std::to_string(seconds));
}

void CancelPopupView::Hide() {
    countdown.Cancel();
    BaseTargetViewer::Hide();
    SetActive(redTimerBack, false);
    SetActive(greenTimerBack, false);
    if (auto* text = _timerText.Get()) text->GetGameObject().SetActive(false);
}

void CancelPopupView::OnDestroyed() {
    countdown.Cancel();
    BaseTargetViewer::OnDestroyed();
}

}  // namespace Tessary::UI::Popups::WarningPopup

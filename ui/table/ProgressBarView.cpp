/*
 * Runs a fill down by a per-frame ticker held in progressDisposable. The ticker captures this, so
 * replacing the subscription on Show, Hide and destruction keeps it from running on a hidden or
 * destroyed bar.
 */
#include "ui/table/ProgressBarView.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace Tessary::UI {

void ProgressBarView::Show(std::shared_ptr<ProgressBarViewData> data) {
    progressDisposable = engine::Subscription();
    BaseTargetViewer::Show(data);
    if (!data) return;
    if (engine::Image* image = progressBarViewImage.Get()) {
        image->color = data->Color();
        image->fillAmount = 1.0f;
    }
    engine::Engine* running = engine::Engine::Current();
    if (!running) return;
    // Counts on from frame to frame inside the callback. With Amount 20 and Left 5, one second
    // later 4 remain and the fill is 0.2; an Amount of zero leaves it full.
    auto remaining = std::make_shared<double>(data->Left);
    const float amount = data->Amount;
    progressDisposable = running->GetScheduler().EveryFrame([this, remaining, amount] {
        *remaining -= engine::Time::DeltaTime();
        engine::Image* image = progressBarViewImage.Get();
        if (image && amount > 0.0f) image->fillAmount = std::clamp(static_cast<float>(*remaining / amount), 0.0f, 1.0f);
    });
}

void ProgressBarView::Hide() {
    progressDisposable = engine::Subscription();
    BaseTargetViewer::Hide();
}

void ProgressBarView::OnDestroyed() {
    progressDisposable = engine::Subscription();
    BaseTargetViewer::OnDestroyed();
}

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Subscription.h"
#include "engine/render/Color.h"
#include "foundation/gui/BaseTargetViewer.h"

#include <memory>

namespace engine {
class Image;
}

namespace Tessary::UI {

// What a turn timer shows: the whole time and the time left, in seconds, and its colour. A plain
// value shared by reference.
class ProgressBarViewData {
public:
    ProgressBarViewData(float amount, float left, engine::Color color) : Amount(amount), Left(left), color(color) {}
    float Amount = 0.0f;
    float Left = 0.0f;
    const engine::Color& Color() const { return color; }

private:
    engine::Color color;
};

// A seat's turn timer: a fill that starts at what is left of the turn and runs down to empty in
// game time. It owns its per-frame ticker. Owned by its GameObject; main thread only.
class ProgressBarView : public Common::GUI::BaseTargetViewer<std::shared_ptr<ProgressBarViewData>> {
public:
    // The fill that runs down.
    engine::Ptr<engine::Image> progressBarViewImage;

    using BaseTargetViewer::Show;
    // Shows the bar full in the data's colour for a frame, then at what is left of Amount, falling.
    void Show(std::shared_ptr<ProgressBarViewData> data) override;
    // Stops the ticker and hides the bar.
    void Hide() override;

protected:
    void OnDestroyed() override;

private:
    engine::Subscription progressDisposable;
};

}  // namespace Tessary::UI

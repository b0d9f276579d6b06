#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/ui/ScrollRect.h"

// Buttons that scroll a vertical scroll area by a fixed step; the area keeps the result in its
// range. Names the scroll area of its own object; main thread only.
class ManualScrollHelper : public engine::Component {
public:
    // The step, as a share of the scrollable range.
    float manualScrollDelta = 0.05f;
    // The scroll area on the same object, taken when the helper first runs.
    engine::Ptr<engine::ScrollRect> _scrollRect;

    // One step towards the bottom.
    void ScrollDown();
    // One step towards the top.
    void ScrollUp();

protected:
    void OnStart() override;

private:
    void Move(float delta);
};

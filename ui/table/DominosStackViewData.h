#pragma once

#include <functional>
#include <utility>

namespace Tessary::UI {

// What the boneyard panel is shown with: the tiles that can still be drawn, the tiles out of
// play this round, and what to do when the player picks one (called once; cleared when the panel
// hides or is shown with other data). A plain value shared by reference; main thread only.
class DominosStackViewData {
public:
    DominosStackViewData(int dominosAmount, int closedDominosAmount, std::function<void()> onDominoClicked)
        : OnDominoClicked(std::move(onDominoClicked)), DominosAmount(dominosAmount), ClosedAmount(closedDominosAmount) {}

    std::function<void()> OnDominoClicked;
    int DominosAmount = 0;
    int ClosedAmount = 0;
};

}  // namespace Tessary::UI

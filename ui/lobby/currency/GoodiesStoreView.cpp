/*
 * Repaints the whole row of tabs on each press, so the previous tab need not be remembered. Unset
 * entries still take up an index, and an id outside the list leaves the set tabs inactive.
 */
#include "ui/lobby/currency/GoodiesStoreView.h"

namespace Tessary::UI {

void GoodiesStoreView::OnButtonPressed(int buttonId) {
    for (std::size_t i = 0; i < _buttons.size(); ++i) {
        CustomButtonPress* button = _buttons[i].Get();
        if (!button) continue;
        if (static_cast<int>(i) == buttonId)
            button->SetActiveSprite();
        else
            button->SetInActiveSprite();
    }
}

void GoodiesStoreView::Show() {
    BaseViewer::Show();
    OnButtonPressed(0);
}

}  // namespace Tessary::UI

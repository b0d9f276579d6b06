/*
 * Relays the coin picker's choice through its own signal, connected at start.
 */
#include "ui/lobby/options/ChooseTableView.h"

namespace Tessary::UI {

void ChooseTableView::Show() {
    BaseViewer::Show();
    // Init redraws from page one without going through the picker's own Show.
    if (CoinsTableOptionsView* coins = coinsTableOptionsView.Get()) coins->Init();
}

void ChooseTableView::OnStart() {
    CoinsTableOptionsView* coins = coinsTableOptionsView.Get();
    if (!coins) return;
    coinsChosen = coins->OnBetAmountChoose.Add(
        [this](int betAmount, const std::string& type) { OnTableSelected.Raise(betAmount, type); });
}

}  // namespace Tessary::UI

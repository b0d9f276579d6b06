#pragma once

#include "engine/core/Ptr.h"
#include "engine/core/Signal.h"
#include "foundation/gui/BaseViewer.h"
#include "ui/lobby/options/CashTableOptionsView.h"
#include "ui/lobby/options/CoinsTableOptionsView.h"

#include <string>

namespace Tessary::UI {

// The table chooser: shows the coin tables on their first page and passes the chosen one on as
// OnTableSelected(bet, kind). The real-money picker sits beside them and is not connected: no
// choice of it reaches anyone. Owned by its GameObject; main thread only.
class ChooseTableView : public Common::GUI::BaseViewer {
public:
    // The chosen table's bet and kind ("Coins").
    engine::Signal<int, const std::string&> OnTableSelected;
    engine::Ptr<CoinsTableOptionsView> coinsTableOptionsView;
    engine::Ptr<CashTableOptionsView> cashTableOptionsView;

    // Shows the chooser and draws the first page of the coin tables.
    void Show() override;

protected:
    void OnStart() override;

private:
    engine::ScopedConnection coinsChosen;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Signal.h"
#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/lobby/options/TableData.h"
#include "ui/lobby/options/TableOption.h"

#include <string>

namespace Tessary::UI {

// The coin-table picker: each slot shows a table's picture and name, "BET: <bet> coins" and a
// players count drawn anew each time the slot is drawn; a click raises
// OnBetAmountChoose(bet, "Coins"). Owned by its GameObject; main thread only.
class CoinsTableOptionsView : public BaseOptionsView<Options::TableData, Options::TableOption> {
public:
    static constexpr const char* TYPE = "Coins";

    // The chosen table's bet and kind.
    engine::Signal<int, const std::string&> OnBetAmountChoose;
    // Where the players counts come from (engine::Random unless a test sets another).
    Options::RandomRange Random;

    CoinsTableOptionsView();

    bool ShowOption(int dataIndex, int optionIndex) override;
};

}  // namespace Tessary::UI

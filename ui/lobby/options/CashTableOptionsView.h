#pragma once

#include "engine/core/Signal.h"
#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/lobby/options/TableData.h"
#include "ui/lobby/options/TableOption.h"

#include <string>

namespace Tessary::UI {

// The real-money table picker: as the coin tables, with "BET: $<bet>"; a click raises
// OnBetAmountChoose(bet, "$"). Owned by its GameObject; main thread only.
class CashTableOptionsView : public BaseOptionsView<Options::TableData, Options::TableOption> {
public:
    static constexpr const char* TYPE = "$";

    // The chosen table's bet and kind.
    engine::Signal<int, const std::string&> OnBetAmountChoose;
    // Where the players counts come from (engine::Random unless a test sets another).
    Options::RandomRange Random;

    CashTableOptionsView();

    bool ShowOption(int dataIndex, int optionIndex) override;
};

}  // namespace Tessary::UI

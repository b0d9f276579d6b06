/*
 * Fills one slot per call from the paging base class, which picks entry and slot; Draw's result
 * goes back to the base, which switches on the slots that were drawn.
 */
#include "ui/lobby/options/CashTableOptionsView.h"

#include "engine/core/Random.h"
#include "ui/lobby/options/TableTexts.h"

namespace Tessary::UI {

CashTableOptionsView::CashTableOptionsView()
    : Random([](int minInclusive, int maxExclusive) { return engine::Random::Range(minInclusive, maxExclusive); }) {}

bool CashTableOptionsView::ShowOption(int dataIndex, int optionIndex) {
    const Options::TableData& entry = Datas[dataIndex];
    int bet = entry.BetAmount;
    // The click handler keeps its own copy of the bet, so it doesn't read Datas later.
    return Options[optionIndex].Draw(entry, Translate(entry.Label), Options::CashBetLine(bet),
                                     Options::PlayersLine(Options::DrawOccupancy(entry, Random)),
                                     [this, bet] { OnBetAmountChoose.Raise(bet, TYPE); });
}

}  // namespace Tessary::UI

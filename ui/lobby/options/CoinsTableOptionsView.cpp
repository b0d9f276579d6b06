/*
 * Supplies the drawing step of the paged coin picker: the base class walks the page, and each call
 * here turns one entry into texts and a click action for one slot.
 */
#include "ui/lobby/options/CoinsTableOptionsView.h"

#include "engine/core/Random.h"
#include "ui/lobby/options/TableTexts.h"

namespace Tessary::UI {

// The upper bound is excluded: a range of 2 to 5 can give 2, 3 or 4.
CoinsTableOptionsView::CoinsTableOptionsView()
    : Random([](int minInclusive, int maxExclusive) { return engine::Random::Range(minInclusive, maxExclusive); }) {}

bool CoinsTableOptionsView::ShowOption(int dataIndex, int optionIndex) {
    const Options::TableData& entry = Datas[dataIndex];
    int bet = entry.BetAmount;
    return Options[optionIndex].Draw(entry, Translate(entry.Label), Options::CoinsBetLine(bet),
                                     Options::PlayersLine(Options::DrawOccupancy(entry, Random)),
                                     [this, bet] { OnBetAmountChoose.Raise(bet, TYPE); });
}

}  // namespace Tessary::UI

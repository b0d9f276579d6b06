/*
 * Fills one table slot from its data and wires its button, and picks the player count to show for
 * a table. Each scene reference is tested before use, so a slot with parts missing still draws the
 * rest.
 */
#include "ui/lobby/options/TableOption.h"

namespace Tessary::UI::Options {

bool TableOption::Draw(const TableData& entry, const std::string& label, const std::string& bet,
                       const std::string& players, std::function<void()> chosen) {
    if (engine::Image* icon = Icon.Get()) icon->sprite = entry.Icon;
    if (engine::Text* text = LabelText.Get()) text->SetText(label);
    if (engine::Text* text = BetAmountText.Get()) text->SetText(bet);
    if (engine::Text* text = PlayersAmountText.Get()) text->SetText(players);
    engine::Button* button = Button.Get();
    if (!button) return false;
    // On a redraw the earlier listener must go first, or one click would also run the choice of
    // the table drawn before.
    button->OnClick.RemoveAll();
    button->OnClick.Add(std::move(chosen));
    return true;
}

int DrawOccupancy(const TableData& entry, const RandomRange& random) {
    // An empty `random` gives the minimum too, since calling an empty std::function throws. Bounds
    // 2 and 5 give 2, 3 or 4.
    if (entry.PlayersAmountMax <= entry.PlayersAmountMin || !random) return entry.PlayersAmountMin;
    return random(entry.PlayersAmountMin, entry.PlayersAmountMax);
}

}  // namespace Tessary::UI::Options

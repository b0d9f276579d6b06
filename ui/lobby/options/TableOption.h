#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/lobby/options/IOption.h"
#include "ui/lobby/options/TableData.h"

#include <functional>
#include <string>

namespace Tessary::UI::Options {

// One slot of a table picker: a card (ButtonRoot) with the table's picture, name, bet and the
// players sitting there, and the button that chooses it. Names scene objects it does not own;
// main thread only.
class TableOption : public IOption {
public:
    engine::Ptr<engine::GameObject> ButtonRoot;
    engine::Ptr<engine::Image> Icon;
    engine::Ptr<engine::Button> Button;
    engine::Ptr<engine::Text> LabelText;
    engine::Ptr<engine::Text> BetAmountText;
    engine::Ptr<engine::Text> PlayersAmountText;

    // Shows or hides ButtonRoot.
    void SetActive(bool enabled) override {
        if (engine::GameObject* root = ButtonRoot.Get()) root->SetActive(enabled);
    }

    // Draws `entry` with the given bet and players lines; a click runs `chosen` (the only click
    // listener of the button from then on). False when the slot has no button.
    bool Draw(const TableData& entry, const std::string& label, const std::string& bet, const std::string& players,
              std::function<void()> chosen);
};

// A whole number in [minInclusive, maxExclusive), as engine::Random::Range draws it.
using RandomRange = std::function<int(int minInclusive, int maxExclusive)>;

// The players shown at `entry`: drawn from its range (maximum excluded) on every call; the
// minimum when the range holds no number (equal bounds, or a maximum below the minimum).
int DrawOccupancy(const TableData& entry, const RandomRange& random);

}  // namespace Tessary::UI::Options

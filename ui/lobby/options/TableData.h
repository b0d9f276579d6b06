#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace Tessary::UI::Options {

// One table of the table chooser: its picture, the text id of its name, the bet, and the range
// of players shown as sitting there (the maximum excluded).
struct TableData {
    engine::SpriteHandle Icon;
    std::string Label;
    int BetAmount = 0;
    int PlayersAmountMin = 0;
    int PlayersAmountMax = 0;
};

}  // namespace Tessary::UI::Options

#pragma once

#include "engine/render/Sprite.h"
#include "ui/lobby/options/PlayersAmount.h"

#include <string>

namespace Tessary::UI {

// One entry of the player-count picker: the count, its picture and the text id of its name.
struct PlayersData {
    PlayersAmount Type = PlayersAmount::TwoPlayers;
    engine::SpriteHandle Icon;
    std::string Label;
};

}  // namespace Tessary::UI

#pragma once

#include "engine/render/Sprite.h"
#include "gameplay/GameTypes.h"

#include <string>

namespace Tessary::UI {

// One entry of the game-type picker: the game, its picture and the text id of its name.
struct GameTypeData {
    Gameplay::GameTypes Type = Gameplay::GameTypes::DOMINO101;
    engine::SpriteHandle Icon;
    std::string Label;
};

}  // namespace Tessary::UI

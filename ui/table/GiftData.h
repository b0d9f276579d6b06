#pragma once

#include "engine/render/Sprite.h"

#include <string>

namespace Tessary::UI {

// One gift of a page of the gift panel, as the scene sets it: its picture, its name's text id
// (also the gift's id, sent as giftId and matched against the gift records) and its price in
// coins. Plain data.
struct GiftData {
    engine::SpriteHandle Icon;
    std::string GiftName;
    int GiftPrice = 0;
};

}  // namespace Tessary::UI

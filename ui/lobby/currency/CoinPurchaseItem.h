#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary::UI {

// One pack of coins offered for money: its id, name, price and picture. Shared by reference (the
// scene's list and the pack's view); main thread only.
class CoinPurchaseItem {
public:
    int Id = 0;
    std::optional<std::string> Name;
    float Price = 0.0f;
    engine::SpriteHandle Icon;
};

}  // namespace Tessary::UI

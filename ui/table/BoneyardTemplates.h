#pragma once

#include "engine/core/Prefab.h"

namespace Tessary::UI {

// The templates of the boneyard's views, built in code.
class BoneyardTemplates {
public:
    // The tile buttons the panel offers before closed tiles are taken off.
    static constexpr int TILE_BUTTONS = 14;

    // The boneyard panel: root "DominosStack" (a DominosStackView) -> "Panel" (shown and hidden;
    // starts hidden) -> "Content" (what slides; out of sight at x = 1700) with the title, the
    // closed tiles' "+N", the close button and "Tiles" (TILE_BUTTONS face-down tile buttons in
    // two rows). The count of buttons is the text of the hidden "StackAmountCount".
    static engine::Prefab DominosStack();
    // The boneyard indicator: root "StockView" (a StockView) -> "Stock" (shown and hidden;
    // starts hidden) with "Lighting" behind a tile back, the count, "Tint" over them and a title.
    static engine::Prefab Stock();
};

}  // namespace Tessary::UI

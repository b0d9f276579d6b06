#pragma once

namespace Tessary::UI {

// The pictures of the store and the menu's top bar, drawn by code the first time each is asked
// for (registered as sprite generators):
// - "Store_Coin": a gold coin seen face on. 128 x 128.
// - "Store_Bag": a shopping bag on a round gold plate, the menu's store button. 128 x 128.
// - "Store_Support": a speech bubble with a question mark on a round gold plate. 128 x 128.
// - "Store_Close": a cross on a round plate. 96 x 96.
// - "Store_Pill": a dark rounded bar with a gold edge, sliced. 64 x 64.
// - "Store_TabOn", "Store_TabOff": the tabs in front and behind, sliced. 64 x 64.
// - "Store_Check": the in-use mark. 64 x 64.
// Main thread only.
class StoreSprites {
public:
    // Registers every generator (again is harmless).
    static void Register();
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"

namespace Tessary::UI {

class HandView;

// The row layout of a hand: the live tiles (the children after the parked ones and the row's
// leading child) stand in one row, centred, HandSpacing apart. Owned by the row's GameObject;
// main thread only.
class CustomGrid : public engine::Component {
public:
    static constexpr double MOVE_SECONDS = 0.4;

    engine::Ptr<HandView> handView;

    HandView* GetHand() const { return handView.Get(); }
    // The signed slot of the index-th of `size` tiles, centred on 0 (size 4: -1.5 .. 1.5).
    static float GetIndex(int index, int size);
    // Orders the live tiles by their x position (stable), from index SetTileCount + 1 on.
    void SortTiles();
    // Moves each live tile to its slot (`selectedTile` 20 units higher), over 0.4 s when animated.
    void SetGridPos(engine::GameObject* selectedTile, bool isAnimated);
    // Spacing for the number of live tiles, then every tile to its slot.
    void CalculateHandSpacing(bool isAnimated);

protected:
    void OnEnabled() override { SortTiles(); }
};

}  // namespace Tessary::UI

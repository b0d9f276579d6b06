/*
 * Lays the live tiles out in sibling order, so that order has to be right before positions are
 * set: SortTiles makes it follow x, then CalculateHandSpacing picks the spacing and calls
 * SetGridPos. The spacing itself is kept in the HandView, not here. Without a hand, only the
 * leading child is skipped and the spacing is 0.
 */
#include "ui/table/CustomGrid.h"

#include "engine/tween/Tweens.h"
#include "ui/table/HandView.h"

#include <algorithm>

namespace Tessary::UI {

// Integer division puts the middle tile of an odd row on 0 (size 5: -2 .. 2); an even row has no
// middle tile, so it shifts by half a slot.
float CustomGrid::GetIndex(int index, int size) {
    if (size % 2 != 0) return static_cast<float>(index - size / 2);
    return static_cast<float>(index - size / 2) + 0.5f;
}

void CustomGrid::SortTiles() {
    HandView* hand = handView.Get();
    int first = (hand ? hand->SetTileCount : 0) + 1;
    std::vector<engine::GameObject*> live;
    auto children = GetGameObject().Children();
    for (std::size_t i = static_cast<std::size_t>(std::max(0, first)); i < children.size(); ++i) live.push_back(children[i]);
    std::stable_sort(live.begin(), live.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->Transform().LocalPosition().x < b->Transform().LocalPosition().x;
    });
    // Rising order matters: each tile lands behind those already placed. With SetTileCount 2 the
    // live tiles take places 3, 4, 5 and on.
    for (std::size_t k = 0; k < live.size(); ++k) live[k]->SetSiblingIndex(first + static_cast<int>(k));
}

void CustomGrid::SetGridPos(engine::GameObject* selectedTile, bool isAnimated) {
    HandView* hand = handView.Get();
    int first = (hand ? hand->SetTileCount : 0) + 1;
    int spacing = hand ? hand->HandSpacing : 0;
    auto children = GetGameObject().Children();
    int n = std::max(0, static_cast<int>(children.size()) - first);
    for (int i = 0; i < n; ++i) {
        engine::GameObject* tile = children[static_cast<std::size_t>(first + i)];
        // Four tiles at a spacing of 80 stand at -120, -40, 40 and 120.
        glm::vec2 target{GetIndex(i, n) * static_cast<float>(spacing), tile == selectedTile ? 20.0f : 0.0f};
        if (isAnimated)
            engine::Tweens::LocalMove(*tile, {target.x, target.y, 0.0f}, MOVE_SECONDS);
        else
            tile->Transform().SetLocalPosition(target);
    }
}

void CustomGrid::CalculateHandSpacing(bool isAnimated) {
    if (HandView* hand = handView.Get()) {
        int live = static_cast<int>(GetGameObject().ChildCount()) - hand->SetTileCount - 1;
        hand->HandSpacing = hand->GetDefaultHandSpacing(live);
    }
    SetGridPos(nullptr, isAnimated);
}

}  // namespace Tessary::UI

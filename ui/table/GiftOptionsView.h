#pragma once

#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/table/GiftData.h"
#include "ui/table/GiftOption.h"

#include <string>

namespace Tessary::UI {

// One page of the gift panel (a category): its gifts in slots with their translated names in
// upper case and their prices; a click marks the gift and raises OnGiftChoose with its price and
// id. Owned by its GameObject; main thread only.
class GiftOptionsView : public BaseOptionsView<GiftData, GiftOption> {
public:
    // The page's category name (a text id).
    std::string Type;
    engine::SpriteHandle DeselectedSpr;
    engine::SpriteHandle SelectedSpr;

    // Raised with the price and the id of the chosen gift.
    engine::Signal<int, const std::string&> OnGiftChoose;
    // Raised by every Init.
    engine::Signal<> WindowSelected;

    // The first page, then WindowSelected.
    void Init() override;
    bool ShowOption(int dataIndex, int optionIndex) override;
    // Every slot's selection mark off.
    void DeactivateAll();
    virtual void OnWindowSelected();
};

}  // namespace Tessary::UI

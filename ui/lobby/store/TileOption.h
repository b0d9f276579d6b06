#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/lobby/options/IOption.h"
#include "ui/lobby/store/SkinButton.h"

#include <string>

namespace Tessary::UI::Store {

// One slot of the tile-skin pager: a tile's back and its double six in the skin, its price and
// its buttons. The buttons' object is the slot's card, shown and hidden with the slot. Names
// scene objects it does not own; main thread only.
class TileOption : public IOption {
public:
    std::string Id;
    engine::Ptr<engine::Image> BackIcon;
    engine::Ptr<engine::Image> FrontIcon;
    engine::Ptr<TileSkinButton> Button;
    engine::Ptr<engine::Text> PriceText;

    void SetActive(bool enabled) override {
        if (TileSkinButton* button = Button.Get()) button->GetGameObject().SetActive(enabled);
    }
};

}  // namespace Tessary::UI::Store

#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/lobby/options/IOption.h"
#include "ui/lobby/store/SkinButton.h"

#include <string>

namespace Tessary::UI::Store {

// One slot of the table-skin pager: the skin's picture, its price and its buttons. The buttons'
// object is the slot's card, shown and hidden with the slot. Names scene objects it does not
// own; main thread only.
class TableOption : public IOption {
public:
    std::string Id;
    engine::Ptr<engine::Image> Icon;
    engine::Ptr<TableSkinButton> Button;
    engine::Ptr<engine::Text> PriceText;

    void SetActive(bool enabled) override {
        if (TableSkinButton* button = Button.Get()) button->GetGameObject().SetActive(enabled);
    }
};

}  // namespace Tessary::UI::Store

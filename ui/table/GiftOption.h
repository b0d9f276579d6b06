#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "ui/lobby/options/IOption.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Tessary::UI {

// One slot of a gift page: a card (ButtonRoot) with the gift's picture, its selection mark, its
// name and its price, and the button that chooses it. Names scene objects it does not own; main
// thread only.
class GiftOption : public IOption {
public:
    engine::Ptr<engine::GameObject> ButtonRoot;
    engine::Ptr<engine::Image> Icon;
    engine::Ptr<engine::Image> SelectedImage;
    engine::Ptr<engine::Button> Button;
    engine::Ptr<engine::Text> GiftNameText;
    engine::Ptr<engine::Text> PriceText;

    // Shows or hides ButtonRoot.
    void SetActive(bool enabled) override {
        if (engine::GameObject* root = ButtonRoot.Get()) root->SetActive(enabled);
    }
};

}  // namespace Tessary::UI

#pragma once

#include "engine/core/Ptr.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/lobby/options/IOption.h"

namespace Tessary::UI {

// One slot of the game-type picker: a button whose image is the game's picture, and its label.
// Names scene objects it does not own; main thread only.
class GameTypeOption : public IOption {
public:
    engine::Ptr<engine::Button> OptionButton;
    engine::Ptr<engine::Text> LabelText;

    // Shows or hides the button's object.
    void SetActive(bool enabled) override {
        if (engine::Button* button = OptionButton.Get()) button->GetGameObject().SetActive(enabled);
    }
};

}  // namespace Tessary::UI

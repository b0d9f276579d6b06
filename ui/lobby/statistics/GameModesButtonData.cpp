/*
 * Forwards the engine button's click as OnClick, carrying this entry's filter and label.
 */
#include "ui/lobby/statistics/GameModesButtonData.h"

namespace Tessary::UI {

void GameModesButtonData::OnCreated() {
    if (engine::Button* button = gameModeButton.Get()) clicked = button->OnClick.Add(this, &GameModesButtonData::OnButtonClick);
}

}  // namespace Tessary::UI

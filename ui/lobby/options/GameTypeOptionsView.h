#pragma once

#include "engine/core/Signal.h"
#include "gameplay/GameTypes.h"
#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/lobby/options/GameTypeData.h"
#include "ui/lobby/options/GameTypeOption.h"
#include "ui/lobby/options/IDefaultState.h"

namespace Tessary::UI {

// The game-type picker: each slot shows a game's picture and its name (without "DOMINO", so
// "DOMINO101" reads "101"); a click raises OnGameTypeSelected(type, true). Its first page is
// drawn as soon as it is created, even while hidden. Owned by its GameObject; main thread only.
class GameTypeOptionsView : public BaseOptionsView<GameTypeData, GameTypeOption>,
                            public IDefaultState<Gameplay::GameTypes> {
public:
    // The chosen game and whether the choice should be applied at once.
    engine::Signal<Gameplay::GameTypes, bool> OnGameTypeSelected;

    bool ShowOption(int dataIndex, int optionIndex) override;
    // Raises OnGameTypeSelected(defaultValue, true).
    void InvokeDefaultState(Gameplay::GameTypes defaultValue) override;

protected:
    void OnCreated() override;
};

}  // namespace Tessary::UI

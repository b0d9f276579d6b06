#pragma once

#include "engine/core/Signal.h"
#include "ui/lobby/options/BaseOptionsView.h"
#include "ui/lobby/options/IDefaultState.h"
#include "ui/lobby/options/PlayersData.h"
#include "ui/lobby/options/PlayersOption.h"

namespace Tessary::UI {

// The player-count picker: each slot shows a count's picture and name; a click raises
// OnPlayersAmountSelected(count, true). Its first page is drawn before its first update.
// Owned by its GameObject; main thread only.
class PlayersOptionsView : public BaseOptionsView<PlayersData, PlayersOption>, public IDefaultState<int> {
public:
    // The chosen count and whether the choice should be applied at once.
    engine::Signal<int, bool> OnPlayersAmountSelected;

    bool ShowOption(int dataIndex, int optionIndex) override;
    // Raises OnPlayersAmountSelected(defaultValue, true).
    void InvokeDefaultState(int defaultValue) override;

protected:
    void OnStart() override;
};

}  // namespace Tessary::UI

/*
 * Draws player counts into slots that are reused from page to page, and reports a click or a
 * preselected value through one signal.
 */
#include "ui/lobby/options/PlayersOptionsView.h"

#include "engine/ui/Image.h"

namespace Tessary::UI {

void PlayersOptionsView::OnStart() { Init(); }

bool PlayersOptionsView::ShowOption(int dataIndex, int optionIndex) {
    const PlayersData& entry = Datas[dataIndex];
    PlayersOption& option = Options[optionIndex];
    if (engine::Text* label = option.LabelText.Get()) label->SetText(Translate(entry.Label));
    engine::Button* button = option.OptionButton.Get();
    if (!button) return false;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->sprite = entry.Icon;
    // Drops the handler of the entry drawn here before, so one click raises one count.
    button->OnClick.RemoveAll();
    int count = static_cast<int>(entry.Type);
    button->OnClick.Add([this, count] { OnPlayersAmountSelected.Raise(count, true); });
    return true;
}

// The value isn't checked against Datas, so a count with no entry is raised too.
void PlayersOptionsView::InvokeDefaultState(int defaultValue) { OnPlayersAmountSelected.Raise(defaultValue, true); }

}  // namespace Tessary::UI

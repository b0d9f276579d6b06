/*
 * Draws games into reusable slots; clicks and preselection end in the same signal.
 */
#include "ui/lobby/options/GameTypeOptionsView.h"

#include "engine/ui/Image.h"

namespace Tessary::UI {
namespace {

std::string WithoutDomino(std::string text) {
    static const std::string word = "DOMINO";
    // The search resumes at the cut, where the remaining text has moved: "DOMINO101" is cut at 0
    // and leaves "101".
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) text.erase(at, word.size());
    return text;
}

}  // namespace

void GameTypeOptionsView::OnCreated() {
    BaseOptionsView::OnCreated();
    Init();
}

bool GameTypeOptionsView::ShowOption(int dataIndex, int optionIndex) {
    const GameTypeData& entry = Datas[dataIndex];
    GameTypeOption& option = Options[optionIndex];
    if (engine::Text* label = option.LabelText.Get()) label->SetText(WithoutDomino(Translate(entry.Label)));
    engine::Button* button = option.OptionButton.Get();
    // Returning false keeps the slot hidden, as the base switched it off before drawing.
    if (!button) return false;
    if (auto* image = button->GetGameObject().GetComponent<engine::Image>()) image->sprite = entry.Icon;
    // Paging reuses the buttons; without this, a click would also raise the games drawn here
    // earlier.
    button->OnClick.RemoveAll();
    Gameplay::GameTypes type = entry.Type;
    button->OnClick.Add([this, type] { OnGameTypeSelected.Raise(type, true); });
    return true;
}

void GameTypeOptionsView::InvokeDefaultState(Gameplay::GameTypes defaultValue) { OnGameTypeSelected.Raise(defaultValue, true); }

}  // namespace Tessary::UI

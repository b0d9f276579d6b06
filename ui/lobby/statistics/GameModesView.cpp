/*
 * Joins the clicks of all mode buttons into one gameModeSelected signal, closing the list and
 * updating the picker's label before raising it.
 */
#include "ui/lobby/statistics/GameModesView.h"

#include "engine/core/GameObject.h"
#include "ui/lobby/LobbyTexts.h"

namespace Tessary::UI {

void GameModesView::OnCreated() {
    BaseViewer::OnCreated();
    for (const auto& data : buttonDatas)
        if (GameModesButtonData* button = data.Get()) clicks.emplace_back(button->OnClick.Add(this, &GameModesView::OnButtonClick));
}

void GameModesView::OnButtonClick(::Server::Data::FilterType filter, Localization::LocalizedText* text) {
    Hide();
    if (engine::Text* label = gameModeButton.Get(); label && text) {
        // A LocalizedText must get the id, not the finished words, to translate again later; a
        // plain label gets today's translation.
        if (auto* localized = label->GetGameObject().GetComponent<Localization::LocalizedText>())
            localized->SetTextId(text->TextId());
        else
            label->SetText(Translate(text->TextId()));
    }
    gameModeSelected.Raise(filter);
}

}  // namespace Tessary::UI

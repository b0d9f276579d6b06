/*
 * Writes one player's already formatted result strings into the row's texts, skipping any text the
 * scene left unset.
 */
#include "ui/table/GameOverRow.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace Tessary::UI {

std::string GameOverRowTypes::ResultsData::ToString() const {
    return engine::Format("Score:{0}, Prize:{1}, UserName:{2}", Score, Prize, UserName);
}

void GameOverRow::Show(std::shared_ptr<ResultsData> data) {
    BaseTargetViewer::Show(data);
    // With no data the base still gets the call, but the texts keep their last content.
    if (!data) return;
    if (engine::Text* text = scoreText.Get()) text->SetText(data->Score);
    if (engine::Text* text = betText.Get()) text->SetText(data->Prize);
    if (engine::Text* text = userNameText.Get()) text->SetText(data->UserName);
}

}  // namespace Tessary::UI

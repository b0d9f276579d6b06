#pragma once

#include "engine/core/Ptr.h"
#include "foundation/gui/BaseTargetViewer.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {
class Text;
}

namespace Tessary::UI {

namespace GameOverRowTypes {
// The three texts of one player's results (GameOverRow::ResultsData). Plain data, shared by
// reference as every view's data.
class ResultsData {
public:
    ResultsData() = default;
    ResultsData(std::string score, std::string prize, std::string userName)
        : Score(std::move(score)), Prize(std::move(prize)), UserName(std::move(userName)) {}
    std::string Score;
    std::string Prize;
    std::string UserName;
    // "Score:{0}, Prize:{1}, UserName:{2}".
    std::string ToString() const;
};
}  // namespace GameOverRowTypes

// One player's line of the game's results: name, final score and prize. Copied from the game-over
// panel's template once per player. Owned by its GameObject; main thread only.
class GameOverRow : public Common::GUI::BaseTargetViewer<std::shared_ptr<GameOverRowTypes::ResultsData>> {
public:
    using ResultsData = GameOverRowTypes::ResultsData;

    engine::Ptr<engine::Text> scoreText;
    engine::Ptr<engine::Text> betText;
    engine::Ptr<engine::Text> userNameText;

    using BaseTargetViewer::Show;
    // Puts the score, the prize and the name into their texts.
    void Show(std::shared_ptr<ResultsData> data) override;
};

}  // namespace Tessary::UI

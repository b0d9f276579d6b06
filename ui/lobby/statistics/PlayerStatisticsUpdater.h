#pragma once

#include "application/localization/LocalizedTextWithValue.h"
#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "server/data/StatsData.h"
#include "ui/lobby/statistics/GamePointsTextReferences.h"
#include "ui/lobby/statistics/PlayerStatisticsTextsReferences.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

// The signed-in player's panel of the statistics page: games, wins, losses, ratio, score, place,
// the ring of the win share and the rows of the last games. Values go into the labels' value, so
// each keeps its translated frame. Holds weak handles to its labels. Owned by its GameObject;
// main thread only.
class PlayerStatisticsUpdater : public engine::Component {
public:
    PlayerStatisticsTextsReferences playerStatisticsTexts;
    engine::Ptr<Localization::LocalizedTextWithValue> playerGameAmount;
    engine::Ptr<Localization::LocalizedTextWithValue> winAmount;
    engine::Ptr<Localization::LocalizedTextWithValue> loseAmount;
    engine::Ptr<Localization::LocalizedTextWithValue> winLoseRatio;
    engine::Ptr<Localization::LocalizedTextWithValue> score;
    engine::Color winStateIconColor = engine::Color::Bytes(80, 200, 110);
    engine::Color loseStatIconeColor = engine::Color::Bytes(214, 84, 70);
    // The rows of the last games, in display order.
    std::vector<engine::Ptr<GamePointsTextReferences>> gamePointTexts;
    // A filled image: the win share.
    engine::Ptr<engine::Image> greenCircleImage;

    // Shows `stats`; nothing for a missing one.
    void UpdateStatistics(const std::shared_ptr<::Server::Data::StatsData>& stats);
};

}  // namespace Tessary::UI

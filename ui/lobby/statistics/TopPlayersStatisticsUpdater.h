#pragma once

#include "engine/core/Component.h"
#include "server/data/StatsData.h"
#include "ui/lobby/statistics/PlayerStatisticsTextsReferences.h"

#include <memory>
#include <vector>

namespace Tessary::UI {

// The top players' rows of the statistics page, filled from the replies kept so far, best place
// first. Holds weak handles to its labels. Owned by its GameObject; main thread only.
class TopPlayersStatisticsUpdater : public engine::Component {
public:
    // The rows, in display order.
    std::vector<PlayerStatisticsTextsReferences> playersStatistics;

    // Empties every row.
    void Reset();
    // Sorts `stats` by place (stably, in place) and fills the rows from it; nothing for a missing
    // list. Missing entries are skipped.
    void UpdateStatistics(const std::shared_ptr<std::vector<std::shared_ptr<::Server::Data::StatsData>>>& stats);
};

}  // namespace Tessary::UI

/*
 * Writes the collected replies into the page's rows. UpdateStatistics refills from the first row
 * each time it is called, so an early reply moves down when a better place arrives; rows beyond
 * the list keep their text until Reset empties them.
 */
#include "ui/lobby/statistics/TopPlayersStatisticsUpdater.h"

#include "ui/lobby/statistics/StatisticsFormat.h"

#include <algorithm>
#include <string>

namespace Tessary::UI {

using ::Server::Data::StatsData;

void TopPlayersStatisticsUpdater::Reset() {
    for (const auto& row : playersStatistics) {
        if (auto* t = row.playerPosition.Get()) t->SetText("");
        if (auto* t = row.playerName.Get()) t->SetText("");
        if (auto* t = row.score.Get()) t->SetValueInText("");
        if (auto* t = row.winLoseRatio.Get()) t->SetValueInText("");
    }
}

void TopPlayersStatisticsUpdater::UpdateStatistics(const std::shared_ptr<std::vector<std::shared_ptr<StatsData>>>& stats) {
    if (!stats || playersStatistics.empty()) return;
    // Two replies of one place keep the order they came in.
    std::stable_sort(stats->begin(), stats->end(), [](const auto& a, const auto& b) {
        // A missing entry counts as place 0. Places 3, 1 and a null sort to null, 1, 3: the first
        // row is left as it was, the second shows 1 and the third 3.
        return (a ? a->playerPosition : 0) < (b ? b->playerPosition : 0);
    });
    std::size_t count = std::min(playersStatistics.size(), stats->size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& entry = (*stats)[i];
        if (!entry) continue;
        const auto& row = playersStatistics[i];
        if (auto* t = row.playerPosition.Get()) t->SetText(std::to_string(entry->playerPosition));
        if (auto* t = row.playerName.Get()) t->SetText(entry->user ? entry->user->userName.value_or("") : "");
        if (auto* t = row.score.Get()) t->SetValueInText(std::to_string(entry->user ? entry->user->score : 0));
        // 7 wins and 2 losses show "3.50"; 5 wins without a loss show "5.00".
        if (auto* t = row.winLoseRatio.Get()) t->SetValueInText(StatisticsFormat::RatioText(entry->wins, entry->losses));
    }
}

}  // namespace Tessary::UI

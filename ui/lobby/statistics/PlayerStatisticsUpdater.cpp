/*
 * Fills the player's statistics labels, win ring and last-game rows from one StatsData.
 * UpdateStatistics may be called repeatedly: it overwrites the labels and hides every row before
 * showing those that have a game. Labels not set in the scene are skipped by the two helpers.
 */
#include "ui/lobby/statistics/PlayerStatisticsUpdater.h"

#include "engine/core/GameObject.h"
#include "ui/lobby/statistics/StatisticsFormat.h"

#include <algorithm>
#include <string>

namespace Tessary::UI {

namespace {

void SetValue(const engine::Ptr<Localization::LocalizedTextWithValue>& label, const std::string& value) {
    if (auto* l = label.Get()) l->SetValueInText(value);
}

void SetText(const engine::Ptr<engine::Text>& label, const std::string& value) {
    if (auto* l = label.Get()) l->SetText(value);
}

}  // namespace

void PlayerStatisticsUpdater::UpdateStatistics(const std::shared_ptr<::Server::Data::StatsData>& stats) {
    if (!stats) return;
    // Without a user the name is shown empty and the score as 0, while the other figures still
    // appear.
    std::string name = stats->user ? stats->user->userName.value_or("") : std::string();
    std::string points = std::to_string(stats->user ? stats->user->score : 0);
    SetText(playerStatisticsTexts.playerName, name);
    // Games played are derived, not stored: 7 wins and 3 losses give 10.
    SetValue(playerGameAmount, std::to_string(stats->wins + stats->losses));
    SetValue(winAmount, std::to_string(stats->wins));
    SetValue(loseAmount, std::to_string(stats->losses));
    SetValue(playerStatisticsTexts.score, points);
    SetText(playerStatisticsTexts.playerPosition, std::to_string(stats->playerPosition));
    SetValue(score, points);

    std::string ratio = StatisticsFormat::RatioText(stats->wins, stats->losses);
    SetValue(playerStatisticsTexts.winLoseRatio, ratio);
    SetValue(winLoseRatio, ratio);
    if (engine::Image* ring = greenCircleImage.Get()) ring->fillAmount = StatisticsFormat::RingFill(stats->wins, stats->losses);

    // Hidden first, so rows of an earlier, longer list do not stay visible, also when lastGames is
    // null.
    for (const auto& row : gamePointTexts)
        if (GamePointsTextReferences* r = row.Get()) r->GetGameObject().SetActive(false);
    if (!stats->lastGames) return;
    // The shorter list sets the limit: 5 rows and 3 games fill rows 0 to 2, and 8 games show only
    // the first 5.
    std::size_t shown = std::min(gamePointTexts.size(), stats->lastGames->size());
    for (std::size_t i = 0; i < shown; ++i) {
        GamePointsTextReferences* row = gamePointTexts[i].Get();
        const auto& game = (*stats->lastGames)[i];
        // A null game leaves its row hidden; later games keep their own index and do not move up.
        if (!row || !game) continue;
        row->GetGameObject().SetActive(true);
        SetValue(row->gameID, std::to_string(game->gameID));
        SetText(row->scoreCount, std::to_string(game->score));
        if (engine::Image* icon = row->winStateIcon.Get()) icon->color = game->isWin ? winStateIconColor : loseStatIconeColor;
    }
}

}  // namespace Tessary::UI

#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/FilterType.h"
#include "server/data/LastGameData.h"
#include "server/offline/OfflinePlayer.h"

#include <memory>

namespace OfflineServer::Data {

// The statistics of one filter as an offline asset holds them: the signed-in player, the top
// players in rank order and the last games. A value type; copies share the arrays.
struct OfflineStatsData {
    int userId = 0;
    ::Server::Data::FilterType statsFilter = ::Server::Data::FilterType::Type_101_2p;
    int gameUserAmount = 0;
    OfflinePlayer player;
    Common::Serialization::Array<OfflinePlayer> topPlayers;
    int playerPosition = 0;
    int losses = 0;
    int wins = 0;
    Common::Serialization::Array<std::shared_ptr<::Server::Data::LastGameData>> lastGames;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<OfflineStatsData>(
            Field("userId", &OfflineStatsData::userId), Field("statsFilter", &OfflineStatsData::statsFilter),
            Field("gameUserAmount", &OfflineStatsData::gameUserAmount), Field("player", &OfflineStatsData::player),
            Field("topPlayers", &OfflineStatsData::topPlayers),
            Field("playerPosition", &OfflineStatsData::playerPosition), Field("losses", &OfflineStatsData::losses),
            Field("wins", &OfflineStatsData::wins), Field("lastGames", &OfflineStatsData::lastGames));
    }
};

}  // namespace OfflineServer::Data

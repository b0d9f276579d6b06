#include "server/offline/OfflineServer.h"

#include "engine/core/Log.h"
#include "foundation/serialization/JsonSerializer.h"
#include "server/data/StatsData.h"

#include <algorithm>
#include <exception>

namespace OfflineServer {
namespace {

using ::Server::Data::StatsData;
using ::Server::Data::User;

std::shared_ptr<User> MakeUser(const Data::OfflinePlayer& player) {
    auto user = std::make_shared<User>();
    user->userName = player.userName;
    user->id = player.userID;
    user->score = player.score;
    return user;
}

// The copy takes the figures of the top player with the requested id, when there is one; the
// games list and the player's own position, wins and losses stay the asset's.
void TakeTopPlayer(Data::OfflineStatsData& copy, int requestedId) {
    if (requestedId == copy.userId || !copy.topPlayers) return;
    for (const auto& top : *copy.topPlayers) {
        if (top.userID != requestedId) continue;
        copy.userId = top.userID;
        copy.player.userID = top.userID;
        copy.player.userName = top.userName;
        copy.player.score = top.score;
        copy.playerPosition = top.playerPosition;
        copy.losses = top.losses;
        copy.wins = top.wins;
        return;
    }
}

std::shared_ptr<StatsData> ToStatsData(const Data::OfflineStatsData& copy) {
    auto stats = std::make_shared<StatsData>();
    stats->userId = copy.userId;
    stats->statsFilter = Common::Serialization::EnumToString(copy.statsFilter);
    stats->gameUserAmount = copy.gameUserAmount;
    stats->user = MakeUser(copy.player);
    // Three top players are sent; an asset that holds fewer sends those it has.
    stats->topPlayers = Common::Serialization::MakeArray<std::shared_ptr<User>>();
    if (copy.topPlayers) {
        std::size_t count = std::min<std::size_t>(3, copy.topPlayers->size());
        for (std::size_t i = 0; i < count; ++i) stats->topPlayers->push_back(MakeUser((*copy.topPlayers)[i]));
    }
    stats->playerPosition = copy.playerPosition;
    stats->losses = copy.losses;
    stats->wins = copy.wins;
    stats->lastGames = copy.lastGames;
    return stats;
}

}  // namespace

OfflineServer::OfflineServer(DataBase map) : dataBase(std::move(map)) {}

void OfflineServer::Send(Tessary::Server::RequestCode requestCode, const std::string& data,
                         std::shared_ptr<const std::vector<std::uint8_t>> /*additionalData*/) {
    if (requestCode != Tessary::Server::RequestCode::statsRequest) return;
    AnswerStats(data);
}

void OfflineServer::AnswerStats(const std::string& data) {
    namespace json = Common::Serialization;
    std::shared_ptr<StatsData> request;
    try {
        request = json::JsonSerializer::Deserialize<std::shared_ptr<StatsData>>(data);
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Offline statistics: the request is not readable: {0}", e.what()));
        return;
    }
    if (!request) return;

    const std::string filter = request->statsFilter.value_or("");
    auto found = dataBase.find(filter);
    if (found == dataBase.end()) {
        engine::Log::Warning(engine::Format("Offline statistics: no data for the filter \"{0}\"", filter));
        return;
    }
    if (!found->second) {
        engine::Log::Warning(engine::Format("Offline statistics: the data of \"{0}\" could not be read", filter));
        return;
    }

    Data::OfflineStatsData copy = found->second->userData;
    TakeTopPlayer(copy, request->userId);
    std::string reply;
    try {
        reply = json::JsonSerializer::Serialize(ToStatsData(copy));
    } catch (const json::JsonException& e) {
        engine::Log::Warning(engine::Format("Offline statistics: the reply could not be written: {0}", e.what()));
        return;
    }
    // Listeners run inside Send; one that throws is a fault of its own, reported as the message
    // pump reports it, and does not leave Send.
    try {
        OnMessageGet("statsRequest", reply);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

}  // namespace OfflineServer

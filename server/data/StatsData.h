/*
 * Keeps the filter fields and the results side by side in one type, so a record may be only partly
 * filled, and JsonMembers maps the whole set whichever way it travels.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/LastGameData.h"
#include "server/data/User.h"

#include <memory>
#include <optional>
#include <string>

namespace Server::Data {

// A statistics request and its reply. A message record; plain data.
class StatsData {
public:
    int userId = 0;
    std::optional<std::string> statsFilter;
    int gameUserAmount = 0;
    std::shared_ptr<User> user;
    // Given no initial array, as with lastGames, so an unfilled record has nothing to loop over;
    // check first.
    Common::Serialization::Array<std::shared_ptr<User>> topPlayers;
    int playerPosition = 0;
    int losses = 0;
    int wins = 0;
    Common::Serialization::Array<std::shared_ptr<LastGameData>> lastGames;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        // The key for user is "User" with a capital, as in Player, while JoinRoomData has "user";
        // the spelling is part of the format.
        return Members<StatsData>(Field("userId", &StatsData::userId), Field("statsFilter", &StatsData::statsFilter),
                                  Field("gameUserAmount", &StatsData::gameUserAmount), Field("User", &StatsData::user),
                                  Field("topPlayers", &StatsData::topPlayers),
                                  Field("playerPosition", &StatsData::playerPosition),
                                  Field("losses", &StatsData::losses), Field("wins", &StatsData::wins),
                                  Field("lastGames", &StatsData::lastGames));
    }
};

}  // namespace Server::Data

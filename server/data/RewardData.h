/*
 * Bundles the winner, the sums and two tile lists with a whole StartGameData record, so one
 * message can carry the nested players, rules and room too. JsonMembers names the key for each
 * field; a field added without an entry there stays out of the JSON.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/Tile.h"

#include <memory>

namespace Server::Data {

// A round's reward. A message record; plain data.
class RewardData {
public:
    std::shared_ptr<Player> winner;
    int round = 0;
    int scorePoints = 0;
    int bet = 0;
    int bank = 0;
    std::shared_ptr<StartGameData> startGameData;
    // Unlike RoomsData::rooms, neither tile list is created with MakeList, so check for one before
    // use.
    Common::Serialization::List<std::shared_ptr<Tile>> boneyardTiles;
    Common::Serialization::List<std::shared_ptr<Tile>> closedTiles;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<RewardData>(Field("winner", &RewardData::winner), Field("round", &RewardData::round),
                                   Field("scorePoints", &RewardData::scorePoints), Field("bet", &RewardData::bet),
                                   Field("bank", &RewardData::bank), Field("startGameData", &RewardData::startGameData),
                                   Field("boneyardTiles", &RewardData::boneyardTiles),
                                   Field("closedTiles", &RewardData::closedTiles));
    }
};

}  // namespace Server::Data

/*
 * Collects what a finished round leaves: an array of winning players, whole numbers for the sums,
 * two arrays of tiles and a StartGameData record. JsonMembers pairs each field with its JSON key.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Player.h"
#include "server/data/StartGameData.h"
#include "server/data/Tile.h"

#include <memory>

namespace Tessary::Server {

// The end of a round or of the game: winners, scores, the bank and the tiles left.
// A message record.
class RoundOverData {
public:
    // The leading :: is needed: inside Tessary::Server a plain Server finds that inner namespace
    // first, not the global one.
    Common::Serialization::Array<std::shared_ptr<::Server::Data::Player>> winners;
    int remainTime = 0;
    int round = 0;
    int score = 0;
    int bet = 0;
    int bank = 0;
    Common::Serialization::Array<std::shared_ptr<::Server::Data::Tile>> extra;
    Common::Serialization::Array<std::shared_ptr<::Server::Data::Tile>> closed;
    std::shared_ptr<::Server::Data::StartGameData> gameData;
    // Starts true, so a record built without touching it asks for the animation.
    bool playAnimation = true;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<RoundOverData>(
            Field("winners", &RoundOverData::winners), Field("remainTime", &RoundOverData::remainTime),
            Field("round", &RoundOverData::round), Field("score", &RoundOverData::score),
            Field("bet", &RoundOverData::bet), Field("bank", &RoundOverData::bank),
            Field("extra", &RoundOverData::extra), Field("closed", &RoundOverData::closed),
            Field("gameData", &RoundOverData::gameData), Field("playAnimation", &RoundOverData::playAnimation));
    }
};

}  // namespace Tessary::Server

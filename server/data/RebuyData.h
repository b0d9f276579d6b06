/*
 * Holds the result of one draw as plain fields, with JsonMembers listing the key under which each
 * one is read and written.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/Tile.h"

#include <memory>

namespace Server::Data {

// Tiles drawn from the boneyard. A message record; plain data.
class RebuyData {
public:
    int playerId = 0;
    Common::Serialization::Array<std::shared_ptr<Tile>> tiles;
    Common::Serialization::Array<std::shared_ptr<Tile>> exposed;
    // An integer here, as is extra, whereas RoundOverData uses both names for arrays of tiles.
    int closed = 0;
    int extra = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<RebuyData>(Field("playerId", &RebuyData::playerId), Field("tiles", &RebuyData::tiles),
                                  Field("exposed", &RebuyData::exposed), Field("closed", &RebuyData::closed),
                                  Field("extra", &RebuyData::extra));
    }
};

}  // namespace Server::Data

/*
 * Describes a move at two levels of detail: the short constructor sets just who, which tile and
 * which end, the long one adds the table's state and the points. JsonMembers maps these and two
 * further fields, tileSum and vertical, which neither of them sets.
 */
#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/GameSide.h"
#include "server/data/Tile.h"

#include <memory>

namespace Server::Data {

// One move: who played which tile at which end, and what the table looks like after it.
// A message record.
class StepData {
public:
    int playerId = 0;
    std::shared_ptr<Tile> tile;
    Tessary::Gameplay::GameSide side = Tessary::Gameplay::GameSide::C;
    Common::Serialization::Array<std::shared_ptr<Tile>> exposed;
    int closed = 0;
    int extra = 0;
    int points = 0;
    int tileSum = 0;
    std::shared_ptr<Tile> vertical;

    // Has to be spelled out because the other constructors suppress the implicit one.
    StepData() = default;
    StepData(int playerId, std::shared_ptr<Tile> tile, Tessary::Gameplay::GameSide gameSide)
        : playerId(playerId), tile(std::move(tile)), side(gameSide) {}
    // The extra amount comes before the closed one, the reverse of the field order, and both are
    // int, so a swap still compiles: passing 2, 5 gives extra 2 and closed 5.
    StepData(int playerId, std::shared_ptr<Tile> tile, Tessary::Gameplay::GameSide gameSide,
             Common::Serialization::Array<std::shared_ptr<Tile>> exposed, int extraTilesAmount, int closedTilesAmount,
             int reward)
        : playerId(playerId),
          tile(std::move(tile)),
          side(gameSide),
          exposed(std::move(exposed)),
          closed(closedTilesAmount),
          extra(extraTilesAmount),
          points(reward) {}

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<StepData>(Field("playerId", &StepData::playerId), Field("tile", &StepData::tile),
                                 Field("side", &StepData::side), Field("exposed", &StepData::exposed),
                                 Field("closed", &StepData::closed), Field("extra", &StepData::extra),
                                 Field("points", &StepData::points), Field("tileSum", &StepData::tileSum),
                                 Field("vertical", &StepData::vertical));
    }
};

}  // namespace Server::Data

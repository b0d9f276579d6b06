#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/GameSide.h"
#include "server/data/Tile.h"

#include <memory>

namespace Server::Data {

// A tile with the end it fits. A message record; plain data.
class FittedDomino {
public:
    Tessary::Gameplay::GameSide s = Tessary::Gameplay::GameSide::C;
    std::shared_ptr<Tile> d;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<FittedDomino>(Field("s", &FittedDomino::s), Field("d", &FittedDomino::d));
    }
};

}  // namespace Server::Data

#pragma once

#include "foundation/serialization/Record.h"

#include <memory>

namespace Server::Data {

// One finished game in the statistics. A message record; plain data.
class LastGameData {
public:
    int gameID = 0;
    int score = 0;
    bool isWin = false;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<LastGameData>(Field("gameID", &LastGameData::gameID), Field("score", &LastGameData::score),
                                     Field("isWin", &LastGameData::isWin));
    }
};

}  // namespace Server::Data

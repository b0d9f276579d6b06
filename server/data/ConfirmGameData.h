#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/StartGameData.h"

#include <memory>

namespace Server::Data {

// The start-of-game and start-of-round confirmation request. A message record; plain data.
class ConfirmGameData {
public:
    float remainTime = 0;
    std::shared_ptr<StartGameData> gameData;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<ConfirmGameData>(Field("remainTime", &ConfirmGameData::remainTime),
                                        Field("gameData", &ConfirmGameData::gameData));
    }
};

}  // namespace Server::Data

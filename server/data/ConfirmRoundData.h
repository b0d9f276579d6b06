#pragma once

#include "foundation/serialization/Record.h"

#include <memory>

namespace Server::Data {

// The team-round confirmation request. A message record; plain data.
class ConfirmRoundData {
public:
    int id = 0;
    float remainTime = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<ConfirmRoundData>(Field("id", &ConfirmRoundData::id),
                                         Field("remainTime", &ConfirmRoundData::remainTime));
    }
};

}  // namespace Server::Data

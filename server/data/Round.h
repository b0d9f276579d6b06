#pragma once

#include "foundation/serialization/Record.h"

#include <memory>

namespace Server::Data {

// A round number. A message record; plain data.
class Round {
public:
    int number = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Round>(Field("number", &Round::number));
    }
};

}  // namespace Server::Data

#pragma once

#include "foundation/serialization/Record.h"

#include <memory>

namespace Server::Data {

// The optional rules of a game. A message record; plain data.
class SpecialRules {
public:
    bool highlighting = false;
    bool seka = false;
    bool whitewash = false;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<SpecialRules>(Field("highlighting", &SpecialRules::highlighting),
                                     Field("seka", &SpecialRules::seka), Field("whitewash", &SpecialRules::whitewash));
    }
};

}  // namespace Server::Data

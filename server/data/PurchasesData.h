#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <string>

namespace Tessary::Server {

// The products a player owns. A message record; plain data.
class PurchasesData {
public:
    Common::Serialization::List<std::string> purchases = Common::Serialization::MakeList<std::string>();

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<PurchasesData>(Field("purchases", &PurchasesData::purchases));
    }
};

}  // namespace Tessary::Server

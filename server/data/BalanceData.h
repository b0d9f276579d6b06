#pragma once

#include "foundation/serialization/Record.h"
#include "server/data/CurrencyData.h"

#include <memory>

namespace Tessary::Server {

// Balances of several currencies. A message record; plain data.
class BalanceData {
public:
    Common::Serialization::Array<std::shared_ptr<CurrencyData>> currencies;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<BalanceData>(Field("currencies", &BalanceData::currencies));
    }
};

}  // namespace Tessary::Server

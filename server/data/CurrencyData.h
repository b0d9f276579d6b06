#pragma once

#include "foundation/economics/CurrencyCode.h"
#include "foundation/serialization/Record.h"

#include <memory>

namespace Tessary::Server {

// The balance of one currency, as the server reports it. A message record; plain data.
class CurrencyData {
public:
    Common::Economics::CurrencyCode currencyCode = Common::Economics::CurrencyCode::coins;
    int coins = 0;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<CurrencyData>(Field("currencyCode", &CurrencyData::currencyCode),
                                     Field("coins", &CurrencyData::coins));
    }
};

}  // namespace Tessary::Server

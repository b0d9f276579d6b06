#pragma once

#include "foundation/serialization/Record.h"

#include <optional>
#include <string>

namespace Tessary::Server {

// A purchase of a store product. A message record.
class PurchaseData {
public:
    std::optional<std::string> purchaseId;  // a store product id
    int price = 0;

    // "purchaseId:{0}".
    std::string ToString() const { return "purchaseId:" + purchaseId.value_or(""); }

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<PurchaseData>(Field("purchaseId", &PurchaseData::purchaseId),
                                     Field("price", &PurchaseData::price));
    }
};

}  // namespace Tessary::Server

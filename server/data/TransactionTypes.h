#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Tessary::Server {

// The kinds of TransactionData::transactionId the client handles (the server also uses 5 to 8).
enum class TransactionTypes : int { WIN = 1, LOST = 2, CASH_IN = 3, CASH_OUT = 4, GIFT = 9 };

constexpr auto EnumNames(TransactionTypes) {
    using enum TransactionTypes;
    return Common::Serialization::Names<TransactionTypes>(
        {{WIN, "WIN"}, {LOST, "LOST"}, {CASH_IN, "CASH_IN"}, {CASH_OUT, "CASH_OUT"}, {GIFT, "GIFT"}});
}

}  // namespace Tessary::Server

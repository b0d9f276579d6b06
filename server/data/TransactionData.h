#pragma once

#include "foundation/serialization/Record.h"

#include <memory>
#include <optional>
#include <string>

namespace Tessary::Server {

// A transaction the server reports (a win, a loss, a cash-in or -out, a gift). A message record; plain data.
class TransactionData {
public:
    int transactionId = 0;
    std::optional<std::string> userId;
    std::optional<std::string> result;
    std::optional<std::string> error;
    int amount = 0;
    std::optional<std::string> description;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<TransactionData>(
            Field("transactionId", &TransactionData::transactionId), Field("userId", &TransactionData::userId),
            Field("result", &TransactionData::result), Field("error", &TransactionData::error),
            Field("amount", &TransactionData::amount), Field("description", &TransactionData::description));
    }
};

}  // namespace Tessary::Server

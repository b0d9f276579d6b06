#pragma once

#include "foundation/serialization/EnumNames.h"

namespace Common::Economics {

// The player's currencies: coins pay bets, skins and rewards; RM is real money.
enum class CurrencyCode : int { coins = 0, RM = 1 };

constexpr auto EnumNames(CurrencyCode) {
    using enum CurrencyCode;
    return Common::Serialization::Names<CurrencyCode>({{coins, "coins"}, {RM, "RM"}});
}

}  // namespace Common::Economics

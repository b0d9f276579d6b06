/*
 * Fixes the code to RM at construction and registers the type's JSON name, with both bases, so a
 * balance held as ICurrency can name its concrete type.
 */
#pragma once

#include "foundation/economics/Currency.h"
#include "foundation/serialization/JsonCodec.h"

namespace Common::Economics {

// The real-money balance.
class RealMoneyCurrency : public Currency {
public:
    explicit RealMoneyCurrency(float initValue = 0) : Currency(initValue) { SetCurrencyCode(CurrencyCode::RM); }
};

inline const Common::Serialization::JsonType<RealMoneyCurrency, Currency, ICurrency> realMoneyCurrencyJsonType{
    "Common.Economics.RealMoneyCurrency"};

}  // namespace Common::Economics

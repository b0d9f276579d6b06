/*
 * Fixes the code to coins at construction and registers the type's JSON name for use through
 * either base, Currency or ICurrency.
 */
#pragma once

#include "foundation/economics/Currency.h"
#include "foundation/serialization/JsonCodec.h"

namespace Common::Economics {

// The coins balance.
class SoftCurrency : public Currency {
public:
    explicit SoftCurrency(float initValue = 0) : Currency(initValue) { SetCurrencyCode(CurrencyCode::coins); }
};

inline const Common::Serialization::JsonType<SoftCurrency, Currency, ICurrency> softCurrencyJsonType{
    "Common.Economics.SoftCurrency"};

}  // namespace Common::Economics

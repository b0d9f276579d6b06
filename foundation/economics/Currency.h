#pragma once

#include "foundation/economics/ICurrency.h"

namespace Common::Economics {

// A balance with its code; the concrete currencies set the code. Main thread only.
class Currency : public ICurrency {
public:
    explicit Currency(float initValue) : current(initValue) {}

    engine::Signal<>& Changed() override { return changed; }
    Common::Economics::CurrencyCode CurrencyCode() const override { return currencyCode; }
    float Current() const override { return current; }
    void SetCurrent(float value) override { current = value; }
    // Adds `increaseValue` to Current, then raises Changed.
    void Increase(int increaseValue) override;
    // Takes `decreaseValue` from Current, then raises Changed.
    void Decrease(int decreaseValue) override;

    static constexpr auto JsonMembers() {
        using namespace Common::Serialization;
        return Members<Currency, ICurrency>(Property("CurrencyCode", &Currency::currencyCode),
                                            Property("Current", &Currency::current));
    }

protected:
    void SetCurrencyCode(Common::Economics::CurrencyCode code) { currencyCode = code; }

private:
    engine::Signal<> changed;
    Common::Economics::CurrencyCode currencyCode = Common::Economics::CurrencyCode::coins;
    float current = 0;
};

}  // namespace Common::Economics

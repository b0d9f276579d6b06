/*
 * Checks that currency balances report their code and value, and which operations notify
 * listeners. SetCurrent stores silently, while Increase and Decrease store first and then raise
 * Changed.
 */
#include "foundation/economics/RealMoneyCurrency.h"
#include "foundation/economics/SoftCurrency.h"

#include <gtest/gtest.h>

namespace {

using namespace Common::Economics;

TEST(Currency, NewBalancesHaveTheirCodeAndValue) {
    SoftCurrency coins(1000);
    EXPECT_EQ(coins.CurrencyCode(), CurrencyCode::coins);
    EXPECT_EQ(coins.Current(), 1000.0f);
    coins.Changed().Raise();  // no listener: nothing happens
    RealMoneyCurrency money(3);
    EXPECT_EQ(money.CurrencyCode(), CurrencyCode::RM);
    EXPECT_EQ(money.Current(), 3.0f);
}

TEST(Currency, SettingCurrentRaisesNothing) {
    SoftCurrency coins(0);
    int changes = 0;
    engine::ScopedConnection c = coins.Changed().Add([&] { ++changes; });
    coins.SetCurrent(25);
    EXPECT_EQ(coins.Current(), 25.0f);
    EXPECT_EQ(changes, 0);
}

TEST(Currency, IncreaseAndDecreaseChangeCurrentThenRaiseChanged) {
    SoftCurrency coins(100);
    std::vector<float> seen;
    // The handler reads the balance during the event, so 150 and then 120 (100 + 50, then - 30)
    // show that the new value is already in place when listeners run.
    engine::ScopedConnection c = coins.Changed().Add([&] { seen.push_back(coins.Current()); });
    coins.Increase(50);
    EXPECT_EQ(coins.Current(), 150.0f);
    coins.Decrease(30);
    EXPECT_EQ(coins.Current(), 120.0f);
    EXPECT_EQ(seen, (std::vector<float>{150.0f, 120.0f}));
}

}  // namespace

// The figures of the statistics page: the win/loss ratio with two decimals and the ring's share.
#include "ui/lobby/statistics/StatisticsFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

using Tessary::UI::StatisticsFormat;

struct RatioCase {
    int wins;
    int losses;
    const char* ratio;
    float ring;
};

TEST(StatisticsFormatTest, RatioAndRingOfWinsAndLosses) {
    const RatioCase cases[] = {
        {5, 0, "5.00", 1.0f},   // no losses: the wins themselves, a full ring
        {0, 0, "0.00", 0.5f},   // nothing played: half a ring
        {3, 2, "1.50", 0.6f},
        {1, 8, "0.13", 1.0f / 9.0f},  // 0.125 rounds away from zero
        {2, 3, "0.67", 0.4f},
        {0, 4, "0.00", 0.0f},
        {118, 46, "2.57", 118.0f / 164.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.wins) + "/" + std::to_string(c.losses));
        EXPECT_EQ(StatisticsFormat::RatioText(c.wins, c.losses), c.ratio);
        EXPECT_FLOAT_EQ(StatisticsFormat::RingFill(c.wins, c.losses), c.ring);
    }
}

TEST(StatisticsFormatTest, TwoDecimalsRoundTiesAwayFromZero) {
    const std::pair<float, const char*> cases[] = {
        {0.125f, "0.13"}, {2.675f, "2.68"}, {0.005f, "0.01"}, {0.004f, "0.00"}, {1.0f, "1.00"},
        {9.995f, "10.00"}, {99.999f, "100.00"}, {-0.125f, "-0.13"}, {-0.001f, "0.00"}, {1234567.0f, "1234567.00"},
        {1.0f / 3.0f, "0.33"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(StatisticsFormat::TwoDecimals(value), text) << value;
}

TEST(StatisticsFormatTest, TheSeparatorIsAPointWhateverTheProcessLocale) {
    // A locale with a decimal comma, where the machine has one.
    const char* comma = nullptr;
    for (const char* name : {"ru_RU.UTF-8", "uk_UA.UTF-8", "de_DE.UTF-8"})
        if (std::setlocale(LC_ALL, name)) {
            comma = name;
            break;
        }
    EXPECT_EQ(StatisticsFormat::RatioText(3, 2), "1.50") << (comma ? comma : "C");
    std::setlocale(LC_ALL, "C");
}

}  // namespace

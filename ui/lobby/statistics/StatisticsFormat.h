#pragma once

#include <string>

namespace Tessary::UI {

// The figures of the statistics page as text. Stateless; any thread.
class StatisticsFormat {
public:
    // wins / losses when there are losses, else the wins themselves.
    static float Ratio(int wins, int losses);
    // The ring's share, 0 to 1: wins / (wins + losses) when there are losses, else full with wins
    // and half without.
    static float RingFill(int wins, int losses);
    // `value` with two decimals ("{0:0.00}"): ties round away from zero (0.125 gives "0.13") and
    // the separator is "." in every language. The float's shortest decimal form is what rounds.
    static std::string TwoDecimals(float value);
    // TwoDecimals(Ratio(wins, losses)).
    static std::string RatioText(int wins, int losses) { return TwoDecimals(Ratio(wins, losses)); }
};

}  // namespace Tessary::UI

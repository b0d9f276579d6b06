#pragma once

#include <string>

namespace Tessary::UI::Options {

// The lines of a table slot in the current language: "BET: <amount> coins" (the bet word in
// upper case, the coins word in lower case), "BET: $<amount>", and "PLAYERS: <count>".
std::string CoinsBetLine(int betAmount);
std::string CashBetLine(int betAmount);
std::string PlayersLine(int players);

}  // namespace Tessary::UI::Options

/*
 * Builds the text lines of a table slot by joining translated words, whose case is set here, with
 * plain decimal numbers.
 */
#include "ui/lobby/options/TableTexts.h"

#include "engine/text/Unicode.h"
#include "ui/lobby/LobbyTexts.h"

namespace Tessary::UI::Options {
namespace {

// The Unicode call also handles letters outside ASCII, which a byte-wise toupper would miss.
std::string UpperWord(const char* textId) { return engine::Unicode::ToUpper(Translate(textId)); }

}  // namespace

std::string CoinsBetLine(int betAmount) {
    return UpperWord("ID_BET") + ": " + std::to_string(betAmount) + " " + engine::Unicode::ToLower(Translate("ID_COINS"));
}

std::string CashBetLine(int betAmount) { return UpperWord("ID_BET") + ": $" + std::to_string(betAmount); }

std::string PlayersLine(int players) { return UpperWord("ID_PLAYERS") + ": " + std::to_string(players); }

}  // namespace Tessary::UI::Options

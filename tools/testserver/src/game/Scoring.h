#pragma once

#include "tools/testserver/src/game/Round.h"

#include <vector>

namespace testserver::game {

// How a finished round scores. The winner (out first, or the fewest pips when blocked; a
// team's pips summed at four) scores the opponents' pips; a block tied for the fewest pips
// scores nobody and leaves all pips in hands for the memory.
struct RoundResult {
    std::vector<int> winners;  // seats; both partners at four; none when tied
    int points = 0;            // what the winners score from the hands
    bool tied = false;
    int handPips = 0;          // every pip left in the hands
    int winnerTeam = -1;
};

// `teamOf` gives each seat's team (at two and three players each seat its own).
RoundResult ScoreRound(const Round& round, const std::vector<int>& teamOf);

// The teams of a table: at four seats A, B, A, B (0, 1, 0, 1), else each seat its own.
std::vector<int> TeamsOfSeats(int seats);

// The scores of one game, per seat. Partners carry the same score.
struct GameScore {
    std::vector<int> score;
    std::vector<int> memory;
    std::vector<int> teamOf;

    explicit GameScore(const std::vector<int>& teams = {});
    // Adds points to a seat and, at four, its partner.
    void Add(int seat, int points);
    // Applies a round's result: the winners get its points plus their memory, which then empties;
    // a tie adds the hands' pips to every memory. Returns the points the winners got.
    int Apply(const RoundResult& result);
    // The winning seats once the best team reached `target` alone; none otherwise (a tie plays on).
    std::vector<int> GameWinners(int target) const;
};

// The bank of a game (bet times seats) and each seat's share when it is paid out: the whole
// bank to a lone winner, half to each partner.
int BankOf(int bet, int seats);
std::vector<int> BankShares(int bank, const std::vector<int>& winners, int seats);

}  // namespace testserver::game

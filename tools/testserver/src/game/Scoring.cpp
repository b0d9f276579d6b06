/*
 * Turns a round into points, adds them up over a game and divides the bank. ScoreRound condenses a
 * Round into a RoundResult, GameScore::Apply books that result per seat, and GameWinners then
 * tells whether a team has won. Seats are the index throughout, while `teamOf` decides which seats
 * count together.
 */
#include "tools/testserver/src/game/Scoring.h"

#include <algorithm>
#include <map>

namespace testserver::game {

std::vector<int> TeamsOfSeats(int seats) {
    std::vector<int> teams(std::max(seats, 0));
    for (int seat = 0; seat < seats; ++seat) teams[seat] = seats == 4 ? seat % 2 : seat;
    return teams;
}

RoundResult ScoreRound(const Round& round, const std::vector<int>& teamOf) {
    RoundResult result;
    std::map<int, int> teamPips;
    for (int seat = 0; seat < round.Seats(); ++seat) {
        // A seat beyond the end of `teamOf` counts as its own team.
        int team = seat < static_cast<int>(teamOf.size()) ? teamOf[seat] : seat;
        teamPips[team] += round.Pips(seat);
        result.handPips += round.Pips(seat);
    }
    int winnerTeam = -1;
    if (round.Ended() == Round::End::Out) {
        int out = round.OutSeat();
        winnerTeam = out < static_cast<int>(teamOf.size()) ? teamOf[out] : out;
    } else if (round.Ended() == Round::End::Blocked) {
        int fewest = -1;
        int ties = 0;
        for (const auto& [team, pips] : teamPips) {
            // Pips of 10, 14 and 10 leave `ties` at 2 and nobody wins. A new minimum sets the
            // count back to 1.
            if (fewest < 0 || pips < fewest) {
                fewest = pips;
                winnerTeam = team;
                ties = 1;
            } else if (pips == fewest) {
                ++ties;
            }
        }
        if (ties > 1) {
            result.tied = true;
            return result;
        }
    } else {
        // A round still in play reports only the pips in hand.
        return result;
    }
    result.winnerTeam = winnerTeam;
    for (int seat = 0; seat < round.Seats(); ++seat) {
        int team = seat < static_cast<int>(teamOf.size()) ? teamOf[seat] : seat;
        // With pips 5, 3, 9 and 8 in a blocked game of teams 0, 1, 0, 1, team 1 wins by 11 to 14
        // and scores the 14.
        if (team == winnerTeam)
            result.winners.push_back(seat);
        else
            result.points += round.Pips(seat);
    }
    return result;
}

GameScore::GameScore(const std::vector<int>& teams)
    : score(teams.size(), 0), memory(teams.size(), 0), teamOf(teams) {}

void GameScore::Add(int seat, int points) {
    if (seat < 0 || seat >= static_cast<int>(score.size()) || points == 0) return;
    for (std::size_t other = 0; other < score.size(); ++other)
        if (teamOf[other] == teamOf[seat]) score[other] += points;
}

int GameScore::Apply(const RoundResult& result) {
    if (result.tied) {
        for (int& m : memory) m += result.handPips;
        return 0;
    }
    if (result.winners.empty()) return 0;
    // The memory is read before it is cleared below. Ties add the same amount to every seat, so
    // the first winner's entry stands for the partner too, and Add reaches that partner. After a
    // tie with 30 pips, a win of 12 gains 42.
    int gained = result.points + memory[result.winners.front()];
    Add(result.winners.front(), gained);
    std::fill(memory.begin(), memory.end(), 0);
    return gained;
}

std::vector<int> GameScore::GameWinners(int target) const {
    std::map<int, int> teamScore;
    // Partners hold equal scores, so overwriting the team's entry loses nothing.
    for (std::size_t seat = 0; seat < score.size(); ++seat) teamScore[teamOf[seat]] = score[seat];
    int best = -1;
    int bestTeam = -1;
    int ties = 0;
    for (const auto& [team, points] : teamScore) {
        if (points > best) {
            best = points;
            bestTeam = team;
            ties = 1;
        } else if (points == best) {
            ++ties;
        }
    }
    std::vector<int> winners;
    // Two teams level at the top yield no winner, even above the target.
    if (best < target || ties != 1) return winners;
    for (std::size_t seat = 0; seat < score.size(); ++seat)
        if (teamOf[seat] == bestTeam) winners.push_back(static_cast<int>(seat));
    return winners;
}

int BankOf(int bet, int seats) { return std::max(bet, 0) * std::max(seats, 0); }

std::vector<int> BankShares(int bank, const std::vector<int>& winners, int seats) {
    std::vector<int> shares(std::max(seats, 0), 0);
    if (winners.empty() || bank <= 0) return shares;
    // At four seats BankOf gives a multiple of four, so the half is exact: a bet of 25 makes 100,
    // and each partner gets 50.
    int each = winners.size() > 1 ? bank / 2 : bank;
    for (int seat : winners)
        if (seat >= 0 && seat < seats) shares[seat] = each;
    return shares;
}

}  // namespace testserver::game

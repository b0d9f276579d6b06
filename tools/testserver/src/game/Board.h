#pragma once

#include "tools/testserver/src/game/Domino.h"

#include <deque>
#include <optional>
#include <vector>

namespace testserver::game {

// The lines of play of one round. The horizontal line runs left to right (L inserts first, R
// appends); the first double laid on it is the spinner, from which the vertical line grows (T
// inserts first, B appends; the spinner heads it once it is set). T and B open once both sides
// of the spinner hold tiles. Plain value.
class Board {
public:
    bool Empty() const { return horizontal.empty(); }
    const std::deque<Domino>& Horizontal() const { return horizontal; }
    const std::deque<Domino>& Vertical() const { return vertical; }
    std::optional<Domino> Spinner() const { return spinner; }
    bool ArmsOpen() const;
    int Count() const;

    // `tile` turned to go at `side`, or nothing when it does not fit there. On an empty table
    // every tile fits at F (and C); elsewhere L, R, and T, B once the arms are open.
    std::optional<Domino> Fit(const Domino& tile, Side side) const;
    // Every (tile, end) of `hand` that fits, turned for its end; a tile fitting two ends twice.
    std::vector<Move> Moves(const std::vector<Domino>& hand) const;
    // Lays a tile that Fit turned for `side`. Returns whether it became the spinner.
    bool Place(const Domino& turned, Side side);

    // The open ends' pips as the telephone game counts them: L and R, and each arm that holds
    // a tile; a double at an end counts twice, a lone first tile once.
    int OpenSum() const;
    // The points a telephone move scores: OpenSum when it is a multiple of 5 above 0.
    int TelephonePoints() const;

private:
    std::deque<Domino> horizontal;
    std::deque<Domino> vertical;
    std::optional<Domino> spinner;
};

}  // namespace testserver::game

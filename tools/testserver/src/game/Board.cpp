/*
 * Holds the tiles laid in a round and works out where a tile may go and what the open ends are
 * worth. Moves asks Fit about each end, and a tile that Fit has turned is then given to Place,
 * which does no checking of its own. The first double on the horizontal line is stored in both
 * lines, and the counting and scoring code allows for that.
 */
#include "tools/testserver/src/game/Board.h"

#include <algorithm>

namespace testserver::game {

std::vector<Domino> FullSet() {
    std::vector<Domino> set;
    // Keeping low at or below high yields each pair once: 1 + 2 + ... + 7 = 28 tiles.
    for (int high = 0; high <= 6; ++high)
        for (int low = 0; low <= high; ++low) set.push_back({high, low});
    return set;
}

bool Board::ArmsOpen() const {
    if (!spinner) return false;
    // Finding the spinner by its pips works because a set holds each double once.
    auto it = std::find_if(horizontal.begin(), horizontal.end(), [&](const Domino& d) { return d.Same(*spinner); });
    if (it == horizontal.end()) return false;
    return it != horizontal.begin() && std::next(it) != horizontal.end();
}

int Board::Count() const {
    // The spinner heads the vertical line as well; it is one tile.
    return static_cast<int>(horizontal.size() + vertical.size()) - (spinner ? 1 : 0);
}

std::optional<Domino> Board::Fit(const Domino& tile, Side side) const {
    if (horizontal.empty()) {
        if (side == Side::F || side == Side::C) return tile;
        return std::nullopt;
    }
    // Each end's open pip and the pip of the new tile that must touch it.
    auto fit = [&](int open, bool touchWithT) -> std::optional<Domino> {
        int touching = touchWithT ? tile.T : tile.B;
        int other = touchWithT ? tile.B : tile.T;
        if (touching == open) return tile;
        if (other == open) return tile.Turned();
        return std::nullopt;
    };
    switch (side) {
        case Side::L: return fit(horizontal.front().B, true);
        case Side::R: return fit(horizontal.back().T, false);
        // Open arms imply a spinner, and Place puts that in the vertical line, so front and back
        // are valid here.
        case Side::T: return ArmsOpen() ? fit(vertical.front().B, true) : std::nullopt;
        case Side::B: return ArmsOpen() ? fit(vertical.back().T, false) : std::nullopt;
        default: return std::nullopt;
    }
}

std::vector<Move> Board::Moves(const std::vector<Domino>& hand) const {
    std::vector<Move> moves;
    for (const Domino& tile : hand) {
        if (horizontal.empty()) {
            moves.push_back({tile, Side::F});
            continue;
        }
        for (Side side : {Side::L, Side::R, Side::T, Side::B})
            if (auto turned = Fit(tile, side)) moves.push_back({*turned, side});
    }
    return moves;
}

bool Board::Place(const Domino& turned, Side side) {
    // Sides F and C count as the main line and are appended there, as R is.
    bool onMainLine = side != Side::T && side != Side::B;
    if (side == Side::L)
        horizontal.push_front(turned);
    else if (side == Side::T)
        vertical.push_front(turned);
    else if (side == Side::B)
        vertical.push_back(turned);
    else
        horizontal.push_back(turned);
    if (onMainLine && !spinner && turned.IsDouble()) {
        spinner = turned;
        vertical.push_back(turned);
        return true;
    }
    return false;
}

int Board::OpenSum() const {
    if (horizontal.empty()) return 0;
    // With one tile, front and back are the same tile, so adding both ends would count a lone 5|5
    // as 20 and not 10.
    if (horizontal.size() == 1 && vertical.size() <= 1) return horizontal.front().Pips();
    auto end = [](const Domino& d, int open) { return d.IsDouble() ? 2 * open : open; };
    // With 5|5 on the left and 0 open on the right, this is 10 + 0 = 10, which TelephonePoints
    // scores as 10.
    int sum = end(horizontal.front(), horizontal.front().B) + end(horizontal.back(), horizontal.back().T);
    if (spinner && vertical.size() > 1) {
        // An arm without tiles still ends in the spinner, which must not be counted as an open
        // end.
        if (!vertical.front().Same(*spinner)) sum += end(vertical.front(), vertical.front().B);
        if (!vertical.back().Same(*spinner)) sum += end(vertical.back(), vertical.back().T);
    }
    return sum;
}

int Board::TelephonePoints() const {
    int sum = OpenSum();
    return sum > 0 && sum % 5 == 0 ? sum : 0;
}

}  // namespace testserver::game

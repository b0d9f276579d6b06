/*
 * Deals a set of dominoes into hands and then runs one round as a small state machine. A deal,
 * drawn by DealTiles or scripted and checked by ValidDeal, goes into Round together with a leading
 * seat. From there Draw, Play and Pass act on the active seat, and the latter two log a Step and
 * move the turn on. Once `end` leaves None, these three change nothing more.
 */
#include "tools/testserver/src/game/Round.h"

#include <algorithm>
#include <numeric>

namespace testserver::game {

namespace {
constexpr int TILES_PER_HAND = 7;
}

RoundDeal DealTiles(int seats, Random& random) {
    std::vector<Domino> set = FullSet();
    random.Shuffle(set);
    RoundDeal deal;
    // At most 4 x 7 = 28 tiles are dealt, which bounds `next`. Two seats use 14.
    deal.hands.resize(std::clamp(seats, 1, 4));
    std::size_t next = 0;
    for (auto& hand : deal.hands)
        for (int i = 0; i < TILES_PER_HAND; ++i) hand.push_back(set[next++]);
    deal.boneyard.assign(set.begin() + static_cast<long>(next), set.end());
    return deal;
}

bool ValidDeal(const RoundDeal& deal, int seats) {
    if (static_cast<int>(deal.hands.size()) != seats) return false;
    std::vector<Domino> all;
    for (const auto& hand : deal.hands) {
        if (hand.size() > 21) return false;
        all.insert(all.end(), hand.begin(), hand.end());
    }
    all.insert(all.end(), deal.boneyard.begin(), deal.boneyard.end());
    all.insert(all.end(), deal.closed.begin(), deal.closed.end());
    std::vector<Domino> set = FullSet();
    if (all.size() != set.size()) return false;
    // Equal sizes plus one match per set tile rule out both duplicates and missing tiles.
    for (const Domino& tile : set)
        if (std::count_if(all.begin(), all.end(), [&](const Domino& d) { return d.Same(tile); }) != 1) return false;
    // Play tests for an empty hand only after laying a tile, so a hand dealt empty could never go
    // out.
    return std::none_of(deal.hands.begin(), deal.hands.end(), [](const auto& h) { return h.empty(); });
}

int FirstLeader(const std::vector<std::vector<Domino>>& hands) {
    int best = 0;
    int bestRank = -1;
    for (int seat = 0; seat < static_cast<int>(hands.size()); ++seat)
        for (const Domino& d : hands[seat]) {
            // Doubles rank above every other tile; then the pip sum; then the higher pip.
            int rank = (d.IsDouble() ? 1000 : 0) + d.Pips() * 10 + std::max(d.T, d.B);
            // The strict comparison leaves a tie with the lower seat. 1-1 ranks 1000 + 20 + 1 =
            // 1021 and beats 6-5 at 116; 6-3 at 96 beats 5-4 at 95.
            if (rank > bestRank) {
                bestRank = rank;
                best = seat;
            }
        }
    return best;
}

Round::Round(GameKind kind, RoundDeal deal, int leader)
    : kind(kind), hands(std::move(deal.hands)), boneyard(std::move(deal.boneyard)), closed(std::move(deal.closed)) {
    // At least one hand must exist, because `active` indexes `hands` and the turn is taken modulo
    // Seats().
    if (hands.empty()) hands.resize(1);
    active = std::clamp(leader, 0, Seats() - 1);
}

int Round::TileSum() const {
    int sum = 0;
    for (const auto& hand : hands) sum += static_cast<int>(hand.size());
    return sum;
}

int Round::Pips(int seat) const {
    const auto& hand = hands.at(seat);
    return std::accumulate(hand.begin(), hand.end(), 0, [](int s, const Domino& d) { return s + d.Pips(); });
}

bool Round::CanDraw() const {
    if (end != End::None || boneyard.empty()) return false;
    return kind == GameKind::Domino101 || Exposed().empty();
}

std::vector<Domino> Round::Draw() {
    std::vector<Domino> drawn;
    if (!CanDraw()) return drawn;
    std::size_t count = closed.size() == 2 ? 2 : 1;
    // With one tile left, a draw of two yields just that one. Drawing neither passes the turn nor
    // logs a step.
    while (drawn.size() < count && !boneyard.empty()) {
        drawn.push_back(boneyard.back());
        boneyard.pop_back();
    }
    hands[active].insert(hands[active].end(), drawn.begin(), drawn.end());
    return drawn;
}

std::optional<Step> Round::Play(const Domino& tile, Side side) {
    if (end != End::None) return std::nullopt;
    auto& hand = hands[active];
    auto held = std::find_if(hand.begin(), hand.end(), [&](const Domino& d) { return d.Same(tile); });
    if (held == hand.end()) return std::nullopt;
    if (board.Empty() && side == Side::C) side = Side::F;
    auto turned = board.Fit(tile, side);
    // Refusals come before the erase, so a rejected tile leaves hand, board and turn untouched.
    if (!turned) return std::nullopt;
    Step step;
    step.seat = active;
    step.tile = *turned;
    step.side = side;
    hand.erase(held);
    step.madeSpinner = board.Place(*turned, side);
    // Points and tile sum are read after the tile has left the hand and lies on the board.
    step.points = PointsAfter(board);
    step.boneyardAfter = static_cast<int>(boneyard.size());
    step.tileSumAfter = TileSum();
    steps.push_back(step);
    passesInRow = 0;
    if (hand.empty()) {
        end = End::Out;
        outSeat = active;
    } else {
        active = (active + 1) % Seats();
    }
    return step;
}

std::optional<Step> Round::Pass() {
    if (end != End::None || !MustPass()) return std::nullopt;
    Step step;
    step.seat = active;
    step.boneyardAfter = static_cast<int>(boneyard.size());
    step.tileSumAfter = TileSum();
    steps.push_back(step);
    // With three seats the third pass in a row blocks the round, and `active` stays on the last
    // passer. A played tile resets the count.
    if (++passesInRow >= Seats())
        end = End::Blocked;
    else
        active = (active + 1) % Seats();
    return step;
}

int Round::PointsAfter(const Board& after) const { return kind == GameKind::Telephone ? after.TelephonePoints() : 0; }

std::optional<Move> Round::BestMove() const {
    std::optional<Move> best;
    int bestPoints = -1;
    int bestPips = -1;
    for (const Move& move : Exposed()) {
        // Each move is tried on a copy of the board. Domino101 moves all give 0 points, so there
        // the pips decide; a full tie keeps the move listed first.
        Board after = board;
        after.Place(move.tile, move.side);
        int points = PointsAfter(after);
        if (points > bestPoints || (points == bestPoints && move.tile.Pips() > bestPips)) {
            best = move;
            bestPoints = points;
            bestPips = move.tile.Pips();
        }
    }
    return best;
}

}  // namespace testserver::game

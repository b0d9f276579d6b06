#pragma once

#include "tools/testserver/src/game/Board.h"
#include "tools/testserver/src/game/Random.h"

#include <optional>
#include <vector>

namespace testserver::game {

enum class GameKind { Domino101, Telephone };

// What a round starts from: each seat's hand, the boneyard (`extra`) and the tiles put aside
// (`closed`).
struct RoundDeal {
    std::vector<std::vector<Domino>> hands;
    std::vector<Domino> boneyard;
    std::vector<Domino> closed;
};

// Seven tiles to each of `seats` from a shuffled set; the rest is the boneyard.
RoundDeal DealTiles(int seats, Random& random);
// Whether a deal is whole: every tile of the set once, one hand of 1 to 21 tiles per
// seat. A scripted deal is checked with it.
bool ValidDeal(const RoundDeal& deal, int seats);
// The seat that leads a first round: the highest double, else the heaviest tile (the higher
// pip, then the lower seat, breaks ties).
int FirstLeader(const std::vector<std::vector<Domino>>& hands);

// One laid tile or pass of a round, as the table records it.
struct Step {
    int seat = 0;
    Domino tile;             // turned for its end; none for a pass
    Side side = Side::N;     // N: a pass
    int points = 0;
    bool madeSpinner = false;
    int boneyardAfter = 0;   // tiles left to draw after it
    int tileSumAfter = 0;    // tiles in all hands after it
};

// One round of play under the rules of one game type: whose turn it is, what may be played,
// draws, passes and the end. Plain value; the room drives it.
class Round {
public:
    enum class End { None, Out, Blocked };

    Round(GameKind kind, RoundDeal deal, int leader);

    GameKind Kind() const { return kind; }
    int Seats() const { return static_cast<int>(hands.size()); }
    int Active() const { return active; }
    const std::vector<Domino>& Hand(int seat) const { return hands.at(seat); }
    const std::vector<Domino>& Boneyard() const { return boneyard; }
    const std::vector<Domino>& Closed() const { return closed; }
    const Board& Table() const { return board; }
    const std::vector<Step>& Steps() const { return steps; }
    int TileSum() const;
    int Pips(int seat) const;

    // What the active seat may play now.
    std::vector<Move> Exposed() const { return board.Moves(hands[active]); }
    // The active seat may draw: the boneyard holds tiles and nothing fits (in DOMINO101 also
    // with a playable tile).
    bool CanDraw() const;
    // Moves boneyard tiles into the active hand: two when exactly two tiles are put aside,
    // else one. Nothing when it may not draw.
    std::vector<Domino> Draw();
    // Nothing fits and nothing is left to draw.
    bool MustPass() const { return boneyard.empty() && Exposed().empty(); }

    // Plays `tile` of the active hand at `side` (C counts as F on an empty table); nothing when
    // the tile is not in that hand or does not fit there. The turn passes on unless the round ended.
    std::optional<Step> Play(const Domino& tile, Side side);
    // A pass of the active seat (only when it must pass). All seats passing in a row blocks.
    std::optional<Step> Pass();

    End Ended() const { return end; }
    // The seat that went out first (Out only).
    int OutSeat() const { return outSeat; }

    // The move a bot (or the clock) makes: the most points, then the heaviest tile.
    std::optional<Move> BestMove() const;

private:
    int PointsAfter(const Board& after) const;

    GameKind kind;
    std::vector<std::vector<Domino>> hands;
    std::vector<Domino> boneyard;
    std::vector<Domino> closed;
    Board board;
    std::vector<Step> steps;
    int active = 0;
    int passesInRow = 0;
    End end = End::None;
    int outSeat = -1;
};

}  // namespace testserver::game

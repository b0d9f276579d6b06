#include "gameplay/TileCandidates.h"

#include "gameplay/TableMirror.h"
#include "server/data/Tile.h"

#include <algorithm>

namespace Tessary::Gameplay::TileCandidates {
namespace {

using ::Server::Data::Tile;

bool Exposes(const TileList& exposed, GameSide side) {
    return exposed && std::any_of(exposed->begin(), exposed->end(), [&](const auto& t) { return t && t->side == side; });
}

bool Empty(const TileList& line) { return !line || line->empty(); }

// A new tile of `from`'s owner with the given pips at `side`.
std::shared_ptr<Tile> Candidate(const Tile& from, int t, int b, GameSide side) {
    auto candidate = std::make_shared<Tile>(t, b);
    candidate->ownerId = from.ownerId;
    candidate->isMine = from.isMine;
    candidate->side = side;
    return candidate;
}

// The candidate at an end whose open pip is `pip`: with `straightWhenT` the tile goes as it is
// when its T meets the pip (else when its B does); when only its other pip meets it, it turns.
void Offer(std::vector<std::shared_ptr<Tile>>& out, const Tile& tile, int pip, bool straightWhenT, GameSide side) {
    int meeting = straightWhenT ? tile.T : tile.B;
    int other = straightWhenT ? tile.B : tile.T;
    if (meeting == pip)
        out.push_back(Candidate(tile, tile.T, tile.B, side));
    else if (other == pip)
        out.push_back(Candidate(tile, tile.B, tile.T, side));
}

}  // namespace

std::vector<std::shared_ptr<Tile>> Find(const Tile& tile, const TileList& horizontal, const TileList& vertical,
                                        const TileList& exposed) {
    std::vector<std::shared_ptr<Tile>> out;
    if (Empty(horizontal) && Empty(vertical)) {
        out.push_back(Candidate(tile, tile.B, tile.T, GameSide::F));
        return out;
    }
    if (auto left = TableMirror::LeftPip(horizontal); left && Exposes(exposed, GameSide::L))
        Offer(out, tile, *left, true, GameSide::L);
    if (auto right = TableMirror::RightPip(horizontal); right && Exposes(exposed, GameSide::R))
        Offer(out, tile, *right, false, GameSide::R);
    if (!Empty(vertical)) {
        // At T the new tile's T meets the top pip: a tile whose B matches it turns.
        if (auto top = TableMirror::TopPip(vertical); top && Exposes(exposed, GameSide::T)) {
            if (tile.B == *top)
                out.push_back(Candidate(tile, tile.B, tile.T, GameSide::T));
            else if (tile.T == *top)
                out.push_back(Candidate(tile, tile.T, tile.B, GameSide::T));
        }
        // At B the new tile's B meets the bottom pip: a tile whose T matches it turns.
        if (auto bottom = TableMirror::BottomPip(vertical); bottom && Exposes(exposed, GameSide::B)) {
            if (tile.T == *bottom)
                out.push_back(Candidate(tile, tile.B, tile.T, GameSide::B));
            else if (tile.B == *bottom)
                out.push_back(Candidate(tile, tile.T, tile.B, GameSide::B));
        }
    }
    return out;
}

Placement Place(const Tile& candidate, GameSide side, const TileList& horizontal) {
    Placement move{candidate.T, candidate.B, side};
    if (side == GameSide::F && Empty(horizontal)) {
        move.side = GameSide::C;
        return move;
    }
    if (Empty(horizontal)) return move;
    auto right = TableMirror::RightPip(horizontal);
    auto left = TableMirror::LeftPip(horizontal);
    bool turn = (side == GameSide::R && right && *right != candidate.B) ||
                (side == GameSide::L && left && *left != candidate.T);
    if (turn) std::swap(move.T, move.B);
    return move;
}

}  // namespace Tessary::Gameplay::TileCandidates

// The test server's own rules of play: the lines and the spinner, what fits where, draws and
// passes, the telephone's points, round results, teams, game end and the bank.
#include "tools/testserver/src/game/Board.h"
#include "tools/testserver/src/game/Round.h"
#include "tools/testserver/src/game/Scoring.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace testserver::game;

Domino D(int t, int b) { return {t, b}; }

// A board built by laying `moves` in order (each must fit).
Board Lay(const std::vector<Move>& moves) {
    Board board;
    for (const Move& m : moves) {
        auto turned = board.Fit(m.tile, m.side);
        EXPECT_TRUE(turned) << m.tile.Text();
        if (turned) board.Place(*turned, m.side);
    }
    return board;
}

std::vector<Side> SidesOf(const std::vector<Move>& moves, const Domino& tile) {
    std::vector<Side> sides;
    for (const Move& m : moves)
        if (m.tile.Same(tile)) sides.push_back(m.side);
    return sides;
}

TEST(GameRulesTest, TilesAreTurnedToTouchTheEndTheyGoTo) {
    Board board = Lay({{D(5, 3), Side::F}});  // B 3 on the left, T 5 on the right
    struct Case {
        Domino tile;
        Side side;
        std::optional<Domino> turned;
    };
    for (const Case& c : {Case{D(3, 1), Side::L, D(3, 1)}, Case{D(1, 3), Side::L, D(3, 1)},
                          Case{D(5, 2), Side::R, D(2, 5)}, Case{D(2, 5), Side::R, D(2, 5)},
                          Case{D(4, 4), Side::L, std::nullopt}, Case{D(5, 1), Side::T, std::nullopt},
                          Case{D(5, 1), Side::F, std::nullopt}}) {
        SCOPED_TRACE(c.tile.Text());
        auto turned = board.Fit(c.tile, c.side);
        ASSERT_EQ(turned.has_value(), c.turned.has_value());
        if (turned) {
            EXPECT_EQ(turned->T, c.turned->T);
            EXPECT_EQ(turned->B, c.turned->B);
        }
    }
    // Any tile opens an empty table, at F or C.
    Board empty;
    EXPECT_TRUE(empty.Fit(D(6, 2), Side::F));
    EXPECT_TRUE(empty.Fit(D(6, 2), Side::C));
    EXPECT_FALSE(empty.Fit(D(6, 2), Side::L));
}

TEST(GameRulesTest, ExposedListsEveryFittingTileAndEndOnceEach) {
    Board board = Lay({{D(5, 3), Side::F}});
    auto moves = board.Moves({D(3, 5), D(3, 3), D(6, 6), D(5, 1)});
    // 3|5 fits both ends, so it is listed twice; 3|3 once (left); 6|6 never.
    EXPECT_EQ(SidesOf(moves, D(3, 5)), (std::vector<Side>{Side::L, Side::R}));
    EXPECT_EQ(SidesOf(moves, D(3, 3)), (std::vector<Side>{Side::L}));
    EXPECT_TRUE(SidesOf(moves, D(6, 6)).empty());
    EXPECT_EQ(SidesOf(moves, D(5, 1)), (std::vector<Side>{Side::R}));
    auto opening = Board().Moves({D(1, 2), D(4, 4)});
    ASSERT_EQ(opening.size(), 2u);
    EXPECT_EQ(opening[0].side, Side::F);
}

TEST(GameRulesTest, TheFirstDoubleOnTheMainLineIsTheSpinnerAndItsArmsOpenOnceFlanked) {
    Board board = Lay({{D(4, 2), Side::F}, {D(4, 4), Side::R}});
    ASSERT_TRUE(board.Spinner());
    EXPECT_EQ(board.Spinner()->Text(), "4|4");
    EXPECT_EQ(board.Vertical().size(), 1u);
    EXPECT_FALSE(board.ArmsOpen());
    EXPECT_FALSE(board.Fit(D(4, 1), Side::T));
    board.Place(*board.Fit(D(4, 6), Side::R), Side::R);
    // A later double on the main line is no spinner.
    board.Place(*board.Fit(D(2, 2), Side::L), Side::L);
    EXPECT_EQ(board.Spinner()->Text(), "4|4");
    EXPECT_TRUE(board.ArmsOpen());
    auto top = board.Fit(D(1, 4), Side::T);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->T, 4);  // its lower pip touches the spinner
    board.Place(*top, Side::T);
    auto bottom = board.Fit(D(4, 0), Side::B);
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->B, 4);  // its upper pip touches the spinner
    board.Place(*bottom, Side::B);
    EXPECT_EQ(board.Vertical().front().B, 1);
    EXPECT_EQ(board.Vertical().back().T, 0);
    EXPECT_EQ(board.Count(), 6);
    // A double as the first tile is the spinner at once.
    EXPECT_TRUE(Lay({{D(6, 6), Side::F}}).Spinner());
}

TEST(GameRulesTest, TheTelephoneScoresOpenEndsThatMakeAMultipleOfFive) {
    struct Case {
        const char* name;
        std::vector<Move> moves;
        int sum;
        int points;
    };
    std::vector<Case> cases{
        {"a lone first tile counts once", {{D(5, 5), Side::F}}, 10, 10},
        {"a lone non-double", {{D(4, 3), Side::F}}, 7, 0},
        {"two ends", {{D(4, 3), Side::F}, {D(3, 1), Side::L}}, 5, 5},
        {"a double at an end counts twice", {{D(4, 3), Side::F}, {D(3, 3), Side::L}}, 10, 10},
        {"the spinner at an end", {{D(5, 5), Side::F}, {D(5, 0), Side::R}}, 10, 10},
        {"a flanked spinner does not count; empty arms neither",
         {{D(5, 5), Side::F}, {D(5, 0), Side::R}, {D(5, 2), Side::L}}, 2, 0},
        {"an arm with a tile counts",
         {{D(5, 5), Side::F}, {D(5, 0), Side::R}, {D(5, 2), Side::L}, {D(5, 3), Side::T}}, 5, 5},
        {"a double at an arm's end counts twice",
         {{D(5, 5), Side::F}, {D(5, 0), Side::R}, {D(5, 2), Side::L}, {D(5, 3), Side::T}, {D(3, 3), Side::T}}, 8, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Board board = Lay(c.moves);
        EXPECT_EQ(board.OpenSum(), c.sum);
        EXPECT_EQ(board.TelephonePoints(), c.points);
    }
}

RoundDeal Deal(std::vector<std::vector<Domino>> hands, std::vector<Domino> boneyard, std::vector<Domino> closed = {}) {
    RoundDeal deal;
    deal.hands = std::move(hands);
    deal.boneyard = std::move(boneyard);
    deal.closed = std::move(closed);
    return deal;
}

TEST(GameRulesTest, DrawsPassesAndTheEndOfARound) {
    // The telephone draws only when nothing fits; 101 may draw with a playable tile too.
    for (GameKind kind : {GameKind::Telephone, GameKind::Domino101}) {
        Round round(kind, Deal({{D(6, 6), D(1, 2)}, {D(6, 1), D(3, 3)}}, {D(0, 0), D(0, 1)}), 0);
        ASSERT_TRUE(round.Play(D(6, 6), Side::C));
        EXPECT_EQ(round.Active(), 1);
        EXPECT_EQ(round.CanDraw(), kind == GameKind::Domino101);
    }
    Round round(GameKind::Telephone, Deal({{D(6, 6), D(1, 2)}, {D(5, 5), D(3, 3)}}, {D(0, 0), D(6, 0)}), 0);
    EXPECT_FALSE(round.Play(D(4, 4), Side::F)) << "not in the hand";
    ASSERT_TRUE(round.Play(D(6, 6), Side::C));
    EXPECT_FALSE(round.Play(D(3, 3), Side::L)) << "does not fit";
    ASSERT_TRUE(round.CanDraw());
    auto drawn = round.Draw();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Text(), "6|0");
    EXPECT_FALSE(round.CanDraw());
    auto step = round.Play(D(0, 6), Side::R);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->tile.B, 6);
    EXPECT_EQ(step->tileSumAfter, 3);
    EXPECT_EQ(step->boneyardAfter, 1);
    // Seat 0 (1|2): nothing fits, draws 0|0 which fits the right end.
    EXPECT_TRUE(round.Exposed().empty());
    round.Draw();
    ASSERT_TRUE(round.Play(D(0, 0), Side::R));
    // Seat 1 (5|5, 3|3): nothing fits, nothing to draw: it must pass; so must seat 0.
    EXPECT_TRUE(round.MustPass());
    EXPECT_FALSE(round.Play(D(5, 5), Side::R));
    ASSERT_TRUE(round.Pass());
    EXPECT_EQ(round.Ended(), Round::End::None);
    ASSERT_TRUE(round.Pass());
    EXPECT_EQ(round.Ended(), Round::End::Blocked);
    EXPECT_FALSE(round.Pass());

    // Two tiles put aside: a draw gives two.
    Round twice(GameKind::Domino101, Deal({{D(6, 6)}, {D(1, 2)}}, {D(0, 0), D(0, 1), D(0, 2)}, {D(0, 3), D(0, 4)}), 1);
    EXPECT_EQ(twice.Draw().size(), 2u);
    EXPECT_EQ(twice.Hand(1).size(), 3u);

    // Out first ends the round.
    Round out(GameKind::Domino101, Deal({{D(6, 5)}, {D(1, 2)}}, {}), 0);
    ASSERT_TRUE(out.Play(D(6, 5), Side::F));
    EXPECT_EQ(out.Ended(), Round::End::Out);
    EXPECT_EQ(out.OutSeat(), 0);
}

TEST(GameRulesTest, DealsLeadersAndTheBotsChoice) {
    Random a(7), b(7);
    RoundDeal first = DealTiles(3, a);
    RoundDeal second = DealTiles(3, b);
    ASSERT_EQ(first.hands.size(), 3u);
    for (std::size_t seat = 0; seat < 3; ++seat) {
        ASSERT_EQ(first.hands[seat].size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(first.hands[seat][i].Text(), second.hands[seat][i].Text());
    }
    EXPECT_EQ(first.boneyard.size(), 7u);
    EXPECT_TRUE(ValidDeal(first, 3));
    RoundDeal broken = first;
    broken.boneyard.pop_back();
    EXPECT_FALSE(ValidDeal(broken, 3));
    EXPECT_FALSE(ValidDeal(first, 2));

    EXPECT_EQ(FirstLeader({{D(6, 5), D(1, 1)}, {D(3, 3), D(6, 4)}}), 1) << "the highest double";
    EXPECT_EQ(FirstLeader({{D(6, 4), D(1, 0)}, {D(6, 5), D(0, 2)}}), 1) << "no double: the heaviest tile";

    // The most points, then the heaviest tile.
    Round telephone(GameKind::Telephone, Deal({{D(4, 1), D(3, 3)}, {D(1, 0), D(4, 6), D(1, 6)}}, {}), 0);
    telephone.Play(D(4, 1), Side::F);  // ends 1 and 4
    auto best = telephone.BestMove();
    ASSERT_TRUE(best);
    EXPECT_EQ(best->tile.Text(), "1|6") << "6 + 4 at the left scores 10";
    EXPECT_EQ(best->side, Side::L);
    Round plain(GameKind::Domino101, Deal({{D(4, 1), D(3, 3)}, {D(1, 0), D(4, 6), D(1, 6)}}, {}), 0);
    plain.Play(D(4, 1), Side::F);
    EXPECT_EQ(plain.BestMove()->tile.Pips(), 10) << "no points in 101: the heaviest tile";
}

TEST(GameRulesTest, RoundResultsTeamsMemoryAndTheGamesEnd) {
    // Out first: the winner scores the opponents' pips; at four the partners win together.
    Round out(GameKind::Domino101, Deal({{D(6, 5)}, {D(1, 2)}, {D(3, 3)}, {D(0, 4)}}, {}), 0);
    out.Play(D(6, 5), Side::F);
    auto teams = TeamsOfSeats(4);
    EXPECT_EQ(teams, (std::vector<int>{0, 1, 0, 1}));
    RoundResult won = ScoreRound(out, teams);
    EXPECT_EQ(won.winners, (std::vector<int>{0, 2}));
    EXPECT_EQ(won.points, 3 + 4);

    // Blocked: the fewest pips (a team's summed at four); a tie scores nobody.
    // Seat 0 lays 5|5 first; no hand holds another five.
    auto blocked = [](std::vector<std::vector<Domino>> hands) {
        hands[0].push_back(D(5, 5));
        Round r(GameKind::Domino101, Deal(std::move(hands), {}), 0);
        EXPECT_TRUE(r.Play(D(5, 5), Side::F));
        for (int i = 0; i < r.Seats(); ++i) EXPECT_TRUE(r.Pass());
        EXPECT_EQ(r.Ended(), Round::End::Blocked);
        return r;
    };
    Round three = blocked({{D(6, 6)}, {D(0, 1)}, {D(2, 2)}});
    RoundResult low = ScoreRound(three, TeamsOfSeats(3));
    EXPECT_EQ(low.winners, (std::vector<int>{1}));
    EXPECT_EQ(low.points, 12 + 4);
    Round tie = blocked({{D(1, 2)}, {D(0, 3)}});
    RoundResult tied = ScoreRound(tie, TeamsOfSeats(2));
    EXPECT_TRUE(tied.tied);
    EXPECT_TRUE(tied.winners.empty());
    EXPECT_EQ(tied.handPips, 6);

    // The tie's pips wait in every memory for the next winner.
    GameScore score(TeamsOfSeats(2));
    EXPECT_EQ(score.Apply(tied), 0);
    EXPECT_EQ(score.memory, (std::vector<int>{6, 6}));
    RoundResult next;
    next.winners = {1};
    next.points = 10;
    EXPECT_EQ(score.Apply(next), 16);
    EXPECT_EQ(score.score, (std::vector<int>{0, 16}));
    EXPECT_EQ(score.memory, (std::vector<int>{0, 0}));

    // Partners carry one score; the game ends with one best team at the target; a tie plays on.
    GameScore four(TeamsOfSeats(4));
    four.Add(2, 50);
    EXPECT_EQ(four.score, (std::vector<int>{50, 0, 50, 0}));
    EXPECT_TRUE(four.GameWinners(51).empty());
    EXPECT_EQ(four.GameWinners(50), (std::vector<int>{0, 2}));
    four.Add(3, 50);
    EXPECT_TRUE(four.GameWinners(50).empty());

    // The bank: a lone winner takes it, partners half each.
    EXPECT_EQ(BankOf(100, 4), 400);
    EXPECT_EQ(BankShares(400, {0, 2}, 4), (std::vector<int>{200, 0, 200, 0}));
    EXPECT_EQ(BankShares(300, {1}, 3), (std::vector<int>{0, 300, 0}));
    EXPECT_EQ(BankShares(300, {}, 3), (std::vector<int>{0, 0, 0}));
}

}  // namespace

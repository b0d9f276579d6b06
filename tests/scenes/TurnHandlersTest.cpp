// The turn handlers in the game scene with its real views: each check of startStep, finishStep,
// rebuy and additionTimer with its exact line and what had changed before it, the ghosts that
// must not outlive a turn or a list of exposed tiles, draws, points and the draw stack.
#include "foundation/effects/EffectsSystem.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/GameplayEvents.h"
#include "server/data/ConfirmRoundData.h"
#include "tests/scenes/GameTableFixture.h"
#include "ui/table/DominosStackView.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/StockView.h"

#include <gtest/gtest.h>

namespace {

using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::Server::RequestCode;
using testsupport::Step;

// Plays server messages into the table as JSON through Deliver, then reads back the logged lines,
// the hands, the table's lines, the seats and the draw stack. Opened brings most tests into the
// middle of player 8's turn. Each startStep and finishStep carries a TileSum that has to agree
// with the tiles in the hands, so the messages of a test form a chain: leaving one out or moving
// it makes a later one fail its count. Two parameterised fixtures build on the same helpers, one
// for the checks of finishStep and one for extra time.
class TurnHandlers : public testsupport::GameTableFixture {
protected:
    // A DOMINO101 round of the local player 7 and player 8: 7 opened with 6|6, and 8's turn runs
    // with both ends exposed. Hands: 7 "6|1 2|3", 8 "6|5 5|5 0|1".
    void Opened() {
        // TileSum counts the tiles in all hands: 3 + 3 = 6 when 7 starts, 5 once 6|6 is laid, and
        // still 5 when 8 starts. Tests that follow Opened go on from 5.
        StartRound({{7, "6|6 6|1 2|3"}, {8, "6|5 5|5 0|1"}});
        Deliver("startStep", Step(7).Exposed("6|6:C").TileSum(6).Json());
        Deliver("finishStep", Step(7).Tile("6|6").At(GameSide::C).TileSum(5).Json());
        Deliver("startStep", Step(8).Exposed("6|5:L 6|5:R").Extra(14).TileSum(5).Json());
        // The streamed text is evaluated only when the assertion fails, so front() is not reached
        // on an empty list.
        ASSERT_TRUE(Errors().empty()) << Errors().front();
        ASSERT_EQ(ActiveId(), 8);
    }
    // Gives 0 both for no active player and for one without a user; the players in these tests
    // have ids from 7 up, so 0 is free to mean nobody.
    int ActiveId() const {
        auto active = Table()->ActiveUser();
        return active && active->user ? active->user->id : 0;
    }
    // Goes by seat, not by player id: in the two-player rounds 7 sits at seat 0 and 8 at seat 1.
    bool Turning(std::size_t seat) const { return Seat(seat)->StepInProgress; }
    // Adds up highlightState over the layout's states. A tile that fits two exposed ends gives 2,
    // as 6|5 does when the message lists it for L and for R.
    std::size_t Ghosts() const {
        std::size_t n = 0;
        for (const auto& state : Line()->Layout().States()) n += state.highlightState;
        return n;
    }
    bool StockLit() const { return Table()->stockView->lighting->ActiveSelf(); }
    bool StackShown() const { return Table()->dominosStack->IsActive(); }
    std::string Horizontal() const { return Pips(Table()->TableHorizontalTiles()); }
    std::string Vertical() const { return Pips(Table()->TableVerticalTiles()); }
};

TEST_F(TurnHandlers, AStartStepBeforeAnyRoundIsIgnoredEntirely) {
    // The blocked input and the closed amount of 3 are marks that an accepted message would
    // change, since it frees the input and says Closed(5). Finding both untouched shows that the
    // handler left before its first write.
    Table()->SetIsBlocked(true);
    Prototype::ClosedAmount() = 3;
    Deliver("startStep", Step(7).Exposed("1|2:L").Closed(5).Extra(4).TileSum(6).Json());
    EXPECT_TRUE(Table()->IsBlocked());
    EXPECT_EQ(Prototype::ClosedAmount(), 3);
    EXPECT_TRUE(Prototype::ExposedValues()->empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurnHandlers, StartStepCountsTheHandsAfterReplacingWhatTheTurnShows) {
    Opened();
    Table()->SetIsBlocked(true);
    // The hands hold 2 + 3 = 5 tiles and the message says 4, which makes the line below: the
    // counted tiles first, the server's number second.
    Deliver("startStep", Step(7).Exposed("6|1:L").Closed(2).Extra(12).TileSum(4).Json());
    EXPECT_EQ(Errors(), std::vector<std::string>{"start step. wrong tiles count: 5 4"});
    // Before the check: input free, exposed tiles, closed count and the boneyard label replaced,
    // every timer ended; the turn itself did not start.
    EXPECT_FALSE(Table()->IsBlocked());
    EXPECT_EQ(Pips(Prototype::ExposedValues()), "6|1");
    EXPECT_EQ(Prototype::ClosedAmount(), 2);
    // The label adds the two amounts of the message: 2 closed + 12 extra = 14.
    EXPECT_EQ(Table()->stockView->tilesAmount->GetText(), "14");
    EXPECT_FALSE(Turning(0));
    EXPECT_FALSE(Turning(1));
    EXPECT_EQ(ActiveId(), 8) << "the turn stays where it was";
}

TEST_F(TurnHandlers, StartStepRefusesHandsThatHoldNothing) {
    StartRound({{7, ""}, {8, ""}});
    // The sums agree here, 0 and 0, and the turn is refused all the same: equal counts are not
    // enough, there has to be at least one tile in the hands.
    Deliver("startStep", Step(7).TileSum(0).Json());
    EXPECT_EQ(Errors(), std::vector<std::string>{"start step. wrong tiles count: 0 0"});
    EXPECT_EQ(ActiveId(), 0);
}

TEST_F(TurnHandlers, StartStepOfTheLocalPlayerRefusesExposedTilesThatFitNoEnd) {
    Opened();
    // The sum of 5 is right, so the message gets past the count and the turn starts. Only then are
    // the exposed tiles compared with the table: both ends show 6 and 2|3 has none.
    Deliver("startStep", Step(7).Exposed("2|3:L").TileSum(5).Json());
    EXPECT_EQ(Errors(), std::vector<std::string>{"wrong tile"});
    EXPECT_EQ(ActiveId(), 7) << "the turn had started";
    EXPECT_TRUE(Turning(0));
    EXPECT_FALSE(StackShown());
    // Another player's turn is not checked: the server knows that hand.
    log.Clear();
    Deliver("startStep", Step(8).Exposed("2|3:L").TileSum(5).Json());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurnHandlers, TheFirstTurnOfARoundNeverOpensTheStackNorChecksTheExposedTiles) {
    StartRound({{7, "6|6 6|1"}, {8, "6|5 5|5"}});
    // The local hand holds no 0|0, and on a later turn such a tile would be looked at. With
    // nothing on the table yet there is no end to hold it against.
    Deliver("startStep", Step(7).Exposed("0|0:C").Extra(14).TileSum(4).Json());
    EXPECT_TRUE(Errors().empty());
    EXPECT_FALSE(StackShown());
    EXPECT_FALSE(StockLit());
    // Nothing exposed and 14 tiles left is what opens the stack on a later turn; here the table is
    // still empty and the stack stays shut.
    Deliver("startStep", Step(7).NoExposed().Extra(14).TileSum(4).Json());
    EXPECT_FALSE(StackShown());
}

TEST_F(TurnHandlers, TheLocalTurnOpensTheStackOnlyWhenNothingIsExposedAndTheBoneyardHoldsTiles) {
    Opened();
    // The message may name a tile turned round, 5|6 for the 6|5 in the hand. It leaves the hand
    // all the same, so 2 + 2 = 4 agrees in the startStep messages that follow.
    Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(4).Json());
    Deliver("startStep", Step(7).Exposed("6|1:L").Extra(14).TileSum(4).Json());
    EXPECT_TRUE(StockLit()) << "a playable tile and a boneyard to draw from";
    EXPECT_FALSE(StackShown());
    // Three startStep messages for the same player change one condition at a time: a playable tile
    // with 14 to draw, no playable tile with none to draw, and no playable tile with 5 to draw.
    // Only the last opens the stack.
    Deliver("startStep", Step(7).Extra(0).TileSum(4).Json());
    EXPECT_FALSE(StackShown()) << "nothing exposed and nothing to draw: neither";
    Deliver("startStep", Step(7).Extra(5).Closed(2).TileSum(4).Json());
    Frames(2);
    EXPECT_TRUE(StackShown()) << "nothing exposed: the stack opens by itself";
    // front() needs at least one button, so the frames above and the check that the stack is shown
    // have to come first.
    auto* button = Table()->dominosStack->dominos.front().Get();
    // One click makes exactly one rebuy request. The hand does not grow here; drawn tiles arrive
    // with the server's own rebuy message.
    Table()->dominosStack->DominoClick(*button);
    EXPECT_EQ(Sent(RequestCode::rebuy), std::vector<std::string>{""});
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurnHandlers, FinishStepOfAnotherPlayerThanTheMoverIsAWrongPlayer) {
    Opened();
    // Lit by hand, so that the light going out can be seen as the work of finishStep.
    Table()->stockView->SetActivity(true);
    // Player 8 is on turn and the message names 7. The sum fits a move, 5 - 1 = 4, which leaves
    // the player as the thing at odds.
    Deliver("finishStep", Step(7).Tile("6|1").At(GameSide::R).TileSum(4).Vertical("6|6").Json());
    EXPECT_EQ(Errors(), std::vector<std::string>{"wrong player"});
    EXPECT_TRUE(Table()->IsBlocked());
    EXPECT_FALSE(StockLit()) << "dimmed before the check";
    EXPECT_EQ(Vertical(), "6|6") << "the spinner joined its line before the check";
    EXPECT_EQ(Horizontal(), "6|6") << "nothing placed";
    EXPECT_TRUE(Turning(1)) << "the mover's timer runs on";
}

// One finishStep message sent while player 8 is to move, with what it leaves behind. timersEnded
// shows how far the handler came: a wrong count stops it before the timers end, a wrong tile only
// afterwards.
struct FinishCase {
    const char* name;
    std::string step;  // built in the case table below
    // Empty when the message has to go through without an error line.
    std::string error;
    bool timersEnded;
    std::string horizontal;
};

// Mixes in WithParamInterface rather than TestWithParam, because TurnHandlers already brings the
// test base class and a second one would make it ambiguous.
class FinishStepChecks : public TurnHandlers, public testing::WithParamInterface<FinishCase> {};

TEST_P(FinishStepChecks, EachCheckStopsAtItsPlaceWithItsLine) {
    const FinishCase& c = GetParam();
    Opened();
    Deliver("finishStep", c.step);
    EXPECT_EQ(Errors(), c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
    EXPECT_EQ(!Turning(1), c.timersEnded);
    EXPECT_EQ(Horizontal(), c.horizontal);
    // Compares the lengths of two texts, 11 characters for three tiles, so the order of the tiles
    // or a tile turned round makes no difference.
    EXPECT_EQ(HandOf(8).size(), std::string("6|5 5|5 0|1").size()) << "the hand keeps its tiles";
}

// All cases start with 5 tiles in the hands. The error line prints that count and then TileSum +
// 1, so a move with sum 5 reads "5 6". The pass with sum 4 reads "5 5" and is still refused,
// because a pass takes no tile off and needs a sum of 5. Side N makes the pass, not the missing
// tile: side R without a tile passes the count with sum 4 and fails later as a wrong tile.
INSTANTIATE_TEST_SUITE_P(
    Cases, FinishStepChecks,
    testing::Values(
        FinishCase{"HandsThatDisagree", Step(8).Tile("6|5").At(GameSide::R).TileSum(5).Json(),
                   "finish step. wrong tiles count: 5 6", false, "6|6"},
        FinishCase{"APassCountsNoTileOffTheHands", Step(8).At(GameSide::N).TileSum(4).Json(),
                   "finish step. wrong tiles count: 5 5", false, "6|6"},
        FinishCase{"ATileThatMissesItsEnd", Step(8).Tile("0|1").At(GameSide::R).TileSum(4).Json(), "wrong tile", true,
                   "6|6"},
        FinishCase{"ATileItsLineHolds", Step(8).Tile("6|6").At(GameSide::L).TileSum(4).Json(), "wrong tile", true,
                   "6|6"},
        FinishCase{"AnEndWithoutATile", Step(8).At(GameSide::R).TileSum(4).Json(), "wrong tile", true, "6|6"},
        FinishCase{"APassLaysNothing", Step(8).At(GameSide::N).TileSum(5).Json(), "", true, "6|6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnHandlers, AMoveGoesIntoItsLineOffTheHandWithItsPointsAndSound) {
    Opened();
    int events = 0;
    Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
        .AddListener<Tessary::Gameplay::GameplayEvents::FinishStep>([&](std::shared_ptr<Server::Data::Tile>) { ++events; });
    Deliver("finishStep", Step(8).Tile("6|5").At(GameSide::L).Points(10).TileSum(4).Json());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Horizontal(), "6|5 6|6");
    EXPECT_EQ(HandOf(8), "5|5 0|1") << "the equal tile left the hand";
    EXPECT_EQ(PlayerOf(8)->score, 10);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(Table()->TableHorizontalTiles()->front()->isMine) << "shown face up";
    // Which of the three sounds plays is not fixed, so the names are counted and one is enough;
    // the opening move has a sound too, so there may be more. The names 0 and 4 just outside the
    // range must not turn up.
    int sounds = 0;
    for (const char* id : {"Effect tile_put_1", "Effect tile_put_2", "Effect tile_put_3"})
        sounds += engine::GameObject::Find(id) != nullptr;
    EXPECT_GE(sounds, 1) << "one of the three tile sounds per move";
    EXPECT_EQ(engine::GameObject::Find("Effect tile_put_0"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Effect tile_put_4"), nullptr);
    // The list of tiles already holds the move above, while the tile on the table follows after a
    // wait. The two laid tiles are 6|6 and 6|5.
    Seconds(1.0);
    EXPECT_EQ(Line()->ActiveTiles().size(), 2u) << "laid on the table after its wait";
}

TEST_F(TurnHandlers, AtFourTheTeamsScoreLivesOnItsFirstPlayerAndZeroShowsNoBubble) {
    // The last number is the team: 7 and 9 play for team 0, 8 and 10 for team 1. Four hands of two
    // make 8 tiles, and each move below lowers the sum by one.
    StartRound({{7, "6|6 1|1", 0}, {8, "6|5 2|2", 1}, {9, "6|4 3|3", 0}, {10, "5|3 4|4", 1}}, "TELEPHONE");
    Deliver("startStep", Step(7).Exposed("6|6:C").TileSum(8).Json());
    Deliver("finishStep", Step(7).Tile("6|6").At(GameSide::C).TileSum(7).Json());
    Deliver("startStep", Step(8).Exposed("6|5:R").TileSum(7).Json());
    Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(6).Json());
    Deliver("startStep", Step(9).Exposed("6|4:L").TileSum(6).Json());
    Deliver("finishStep", Step(9).Tile("6|4").At(GameSide::L).Points(15).TileSum(5).Json());
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(PlayerOf(7)->score, 15) << "9's points go to its team's first player";
    EXPECT_EQ(PlayerOf(9)->score, 0);
    Deliver("startStep", Step(10).Exposed("5|3:R").TileSum(5).Json());
    // Points of player 10 would go to 8, the first player of team 1; zero points leave that score
    // at 0.
    Deliver("finishStep", Step(10).Tile("3|5").At(GameSide::R).Points(0).TileSum(4).Json());
    EXPECT_EQ(PlayerOf(8)->score, 0);
}

TEST_F(TurnHandlers, TheSpinnerJoinsTheVerticalLineOnceAndItsArmsTakeTAndB) {
    StartRound({{7, "5|5 5|1 2|2"}, {8, "5|3 4|4 0|0"}}, "TELEPHONE");
    Deliver("startStep", Step(7).Exposed("5|5:C").TileSum(6).Json());
    // Every message from here on names the spinner again, yet the vertical line ends with a single
    // 5|5. T puts its tile in front of the spinner and B behind it, which gives "5|3 5|5 1|5".
    Deliver("finishStep", Step(7).Tile("5|5").At(GameSide::C).TileSum(5).Vertical("5|5").Json());
    Deliver("startStep", Step(8).Exposed("5|3:T").TileSum(5).Vertical("5|5").Json());
    Deliver("finishStep", Step(8).Tile("5|3").At(GameSide::T).TileSum(4).Vertical("5|5").Json());
    Deliver("startStep", Step(7).Exposed("5|1:B").TileSum(4).Vertical("5|5").Json());
    Deliver("finishStep", Step(7).Tile("1|5").At(GameSide::B).TileSum(3).Vertical("5|5").Json());
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    EXPECT_EQ(Vertical(), "5|3 5|5 1|5");
    EXPECT_EQ(Horizontal(), "5|5");
}

TEST_F(TurnHandlers, GhostsNeverOutliveTheirTurnOrTheirExposedTiles) {
    Opened();
    // Each message below follows a touch whose ghosts are asserted first, so a count of 0 means
    // that the message removed them and not that none were laid.
    auto touch = [&] {
        Table()->OnTileClicked(testsupport::TileOf("6|5"), GameSide::C);
        return Ghosts();
    };
    // 8's tile as the local player would see it on 8's turn (ghosts are laid by any touch).
    ASSERT_EQ(touch(), 2u);
    Deliver("startStep", Step(8).Exposed("6|5:L 6|5:R").TileSum(5).Json());
    EXPECT_EQ(Ghosts(), 0u) << "startStep";
    ASSERT_EQ(touch(), 2u);
    Deliver("rebuy", R"({"playerId":8,"tiles":[],"exposed":[{"T":6,"B":5,"side":"L"}],"closed":0,"extra":14})");
    EXPECT_EQ(Ghosts(), 0u) << "rebuy";
    // The rebuy replaced the exposed list with the left end alone, so the same touch now lays one
    // ghost instead of two.
    ASSERT_EQ(touch(), 1u);
    Deliver("finishStep", Step(8).At(GameSide::N).TileSum(5).Json());
    EXPECT_EQ(Ghosts(), 0u) << "a pass";
    Deliver("startStep", Step(8).Exposed("6|5:L 6|5:R").TileSum(5).Json());
    ASSERT_EQ(touch(), 2u);
    Deliver("finishStep", Step(8).Tile("6|5").At(GameSide::L).TileSum(4).Json());
    EXPECT_EQ(Ghosts(), 0u) << "a move";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurnHandlers, ADrawGoesToTheDrawersHandFromThePickedPlaces) {
    Opened();
    Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(4).Json());
    Deliver("startStep", Step(7).Extra(14).TileSum(4).Json());
    auto& picked = Tessary::UI::DominosStackView::PickedTilePosition();
    // Two places for three drawn tiles, so that the third shows what happens when the places run
    // out.
    picked = {glm::vec3(10, 20, 0), glm::vec3(30, 40, 0)};
    std::vector<glm::vec3> spawns;
    // Declared after spawns and therefore destroyed before it, so the callback's target outlives
    // the connection.
    engine::ScopedConnection added = PlayerOf(7)->hand->TileAdded.Add(
        [&](std::shared_ptr<Server::Data::Tile>, int, glm::vec3 at, bool) { spawns.push_back(at); });
    Deliver("rebuy", R"({"playerId":7,"tiles":[{"T":0,"B":2},{"T":4,"B":3},{"T":1,"B":1}],"exposed":[],"closed":0,"extra":11})");
    EXPECT_EQ(HandOf(7), "6|1 2|3 0|2 4|3 1|1");
    ASSERT_EQ(spawns.size(), 3u);
    EXPECT_EQ(spawns[0], glm::vec3(10, 20, 0));
    EXPECT_EQ(spawns[1], glm::vec3(30, 40, 0));
    EXPECT_EQ(spawns[2], glm::vec3(0.0f)) << "a third starts at the zero vector";
    for (const auto& tile : *PlayerOf(7)->hand->tiles) {
        EXPECT_TRUE(tile->isMine);
        EXPECT_EQ(tile->ownerId, 7);
    }
    EXPECT_EQ(Table()->stockView->tilesAmount->GetText(), "11");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(TurnHandlers, ADrawForAnotherPlayerLeavesTheTurnWithTheMover) {
    Opened();
    Deliver("rebuy", R"({"playerId":7,"tiles":[{"T":0,"B":2}],"exposed":[],"closed":0,"extra":13})");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Rebuy with id : 7 while another player's turn runs"});
    EXPECT_EQ(HandOf(7), "6|1 2|3 0|2") << "the drawer's hand";
    EXPECT_EQ(ActiveId(), 8) << "the turn stays";
    // The draw out of turn counts as well: 7 and 8 hold 3 tiles each, and 6 - 1 = 5 after the
    // move.
    Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(5).Json());
    EXPECT_TRUE(Errors().empty()) << "the mover's move is still the active player's";
    EXPECT_EQ(Horizontal(), "6|6 5|6");
}

TEST_F(TurnHandlers, ADrawIntoAMissingHandFailsTileByTile) {
    Opened();
    PlayerOf(8)->hand = nullptr;
    // One entry is a tile and the other is null. Each fails with the same line and does not stop
    // the next, so two entries give two lines.
    Deliver("rebuy", R"({"playerId":8,"tiles":[{"T":0,"B":2},null],"exposed":[],"closed":0,"extra":12})");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Rebuy with id : 8 failed", "Rebuy with id : 8 failed"}));
    EXPECT_EQ(Table()->stockView->tilesAmount->GetText(), "12") << "the rest of the message still applies";
}

TEST_F(TurnHandlers, TheStackAfterADrawClosesInTelephoneWithAPlayableTileAndStaysOpenIn101) {
    for (const char* type : {"TELEPHONE", "DOMINO101"}) {
        SCOPED_TRACE(type);
        // Both game types run in one test, so the table is cleared before each round; tiles or
        // hands left over from the first would upset the second one's counts.
        Table()->ResetTable();
        Table()->Reset();
        StartRound({{7, "6|6 2|3"}, {8, "6|5 5|5 0|1"}}, type);
        Deliver("startStep", Step(7).Exposed("6|6:C").TileSum(5).Json());
        Deliver("finishStep", Step(7).Tile("6|6").At(GameSide::C).TileSum(4).Json());
        Deliver("startStep", Step(8).Exposed("6|5:R").TileSum(4).Json());
        Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(3).Json());
        Deliver("startStep", Step(7).Extra(14).TileSum(3).Json());
        Frames(2);
        ASSERT_TRUE(StackShown());
        std::size_t buttons = Table()->dominosStack->dominos.size();
        // The line's right end shows 5 after 5|6 was laid beside 6|6, so the drawn 5|1 is
        // playable. That is what parts the two game types in the check of StackShown.
        Deliver("rebuy", R"({"playerId":7,"tiles":[{"T":5,"B":1}],"exposed":[{"T":5,"B":1,"side":"R"}],"closed":0,"extra":13})");
        Seconds(1.0);
        EXPECT_EQ(StackShown(), std::string(type) == "DOMINO101");
        EXPECT_FALSE(Table()->dominosStack->IsLocked());
        // 13 tiles are left to draw, so there may be at most 13 buttons, and no more than there
        // were before the draw.
        EXPECT_LE(Table()->dominosStack->dominos.size(), std::min<std::size_t>(buttons, 13u));
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(TurnHandlers, AnotherPlayersDrawTakesRandomButtonsDownToWhatIsLeft) {
    Opened();
    Deliver("finishStep", Step(8).Tile("5|6").At(GameSide::R).TileSum(4).Json());
    Deliver("startStep", Step(7).Extra(14).TileSum(4).Json());
    Frames(2);
    ASSERT_TRUE(StackShown());
    // Player 8 draws while the stack is open for 7, so no click here says which buttons go. Extra
    // sets the limit: 3 left, at most 3 buttons.
    Deliver("rebuy", R"({"playerId":8,"tiles":[{"T":0,"B":2},{"T":0,"B":3},{"T":0,"B":4}],"exposed":[],"closed":0,"extra":3})");
    EXPECT_LE(Table()->dominosStack->GetDominoCount(), 3);
}

struct ExtraTimeCase {
    const char* name;
    std::string player;  // the additionTimer record
    // Takes the active player away before the message, so that even a record for 8 finds no mover
    // to match.
    bool clearActive;
    // Expected unless the record's user is the active player; a record without a user and a table
    // without an active player both count as no match.
    bool reload;
};

class ExtraTime : public TurnHandlers, public testing::WithParamInterface<ExtraTimeCase> {};

TEST_P(ExtraTime, TheMoversExtraTimeRunsRedAndAnyOtherReloads) {
    const ExtraTimeCase& c = GetParam();
    Opened();
    if (c.clearActive) Table()->SetActiveUser(nullptr);
    Deliver("additionTimer", c.player);
    EXPECT_EQ(ReloadRequested(), c.reload);
    EXPECT_TRUE(Turning(1)) << "the seat's extra time starts in every case";
    EXPECT_TRUE(testsupport::Shown(Seat(1)->stepProgressView));
    EXPECT_TRUE(Errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtraTime,
    testing::Values(ExtraTimeCase{"TheMover", R"({"User":{"id":8},"additionalTime":20.0})", false, false},
                    ExtraTimeCase{"AnotherPlayer", R"({"User":{"id":7},"additionalTime":20.0})", false, true},
                    ExtraTimeCase{"APlayerWithoutAUser", R"({"additionalTime":20.0})", false, true},
                    ExtraTimeCase{"NoActivePlayer", R"({"User":{"id":8},"additionalTime":20.0})", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnHandlers, APassShowsItsBubbleOnTheActiveSeat) {
    Opened();
    // The bubble belongs to the active player, whom Opened has left as 8; its effect is looked up
    // by name after two frames.
    Deliver("passed", "");
    Frames(2);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(engine::GameObject::Find("Effect pass") != nullptr);
}

}  // namespace

// Whole rounds at the table against the test server's bots over TLS: the local player plays by
// pointer input at its turns, and the client's mirror is checked after every message.
#include "tests/e2e/TableRoundsFixture.h"

#include <cstdlib>

namespace {

using testsupport::TurnPlan;

class TableRounds : public testsupport::TableRoundsFixture {
protected:
    // The deals follow from `seed` (a fixed game for each case).
    void Seed(std::uint64_t seed) {
        if (const char* s = std::getenv("TABLE_ROUNDS_SEED")) seed = std::strtoull(s, nullptr, 10);
        server.UpdateKnobs([seed](testserver::Knobs& k) { k.game.seed = seed; });
    }
};

TEST_F(TableRounds, TwoPlayersOfDomino101DrawFromTheBoneyardByItselfAndByHandAndMoveInExtraTime) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Seed(7);
    JoinSinglePlayer(0, 0);
    ASSERT_TRUE(Play([&] { return roundsOver >= 1; }, {TurnPlan::Drag, TurnPlan::OpenStackFirst, TurnPlan::ExtraTime}));
    EXPECT_EQ(drags, 1);
    EXPECT_GT(stacksBySelf, 0) << "the boneyard opened by itself with nothing to play";
    EXPECT_EQ(stacksByHand, 1) << "the boneyard opened by its button while holding a playable tile";
    EXPECT_EQ(movesInExtraTime, 1);
    ExpectACleanRecord();
}

TEST_F(TableRounds, ThreePlayersOfDomino101PlayAWholeRound) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Seed(31337);
    JoinSinglePlayer(0, 1);
    ASSERT_TRUE(Play([&] { return roundsOver >= 1; }, {TurnPlan::TimeOut}));
    EXPECT_GT(localMoves, 0);
    EXPECT_EQ(timeOuts, 1);
    EXPECT_GT(passes, 0);
    ExpectACleanRecord();
}

TEST_F(TableRounds, FourPlayersOfTelephoneInTeamsUseTheSpinnerAndStartTheTeamRound) {
    ASSERT_TRUE(reached) << server.RecordJson();
    Seed(2);
    JoinSinglePlayer(1, 2);
    ASSERT_TRUE(Play([&] { return roundsOver >= 1; }));
    EXPECT_GT(armMoves["T"], 0);
    EXPECT_GT(armMoves["B"], 0);

    // The round's winners lead the next: the local team's partner bot is held so that the local
    // player's button starts it.
    auto state = RoomState();
    const auto& seats = state["game"]["seats"];
    int localSeat = 0;
    while (localSeat < 4 && seats[localSeat] != localId) ++localSeat;
    int partner = seats[(localSeat + 2) % 4];
    WithRoom([&](testserver::game::Room& r) { r.BotCommand(partner, "hold", 0); });
    ASSERT_TRUE(Until([&] { return std::count(actions.begin(), actions.end(), "teamRoundConfirmation") > 0; }));
    auto* panel = Table()->teamRoundConfirmationView.Get();
    ASSERT_TRUE(panel);
    engine::GameObject* start = panel->teamPanel ? panel->teamPanel->FindChild("Start") : nullptr;
    ASSERT_TRUE(start);
    ASSERT_TRUE(panel->teamPanel->ActiveInHierarchy()) << "the local team leads this deal's second round";
    TapObject(*start);
    EXPECT_TRUE(server.WaitFor("in", "accept"));
    EXPECT_EQ(Of("in", "accept").size(), 1u);
    EXPECT_FALSE(panel->GetGameObject().ActiveInHierarchy());
    WithRoom([&](testserver::game::Room& r) { r.BotCommand(partner, "release", 0); });
    ExpectACleanRecord();
}

}  // namespace

/*
 * Replays the recorded rounds through TableLayout and compares every tile's pose and the table's
 * fit with the values stored beside each step. One test first checks the recording itself, so that
 * a broken fixture is not taken for a layout error. The other lays each step twice, as a ghost and
 * then for real, against the same expected pose. Both run once for each round file.
 */
#include "tests/ui/table/TableFixture.h"

#include "ui/table/TableLayout.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace Tessary::UI;
using namespace testsupport::table;

// The assertion guards the indexing below it. In a helper it leaves just this function, and the
// calling test goes on.
void ExpectPose(const LaidTile& laid, const FixturePose& pose, const std::string& what) {
    ASSERT_TRUE(pose.grid && pose.grid->size() == 2 && pose.tablePosition && pose.tablePosition->size() == 2);
    EXPECT_NEAR(laid.pose.grid.x, (*pose.grid)[0], 1e-4f) << what;
    EXPECT_NEAR(laid.pose.grid.y, (*pose.grid)[1], 1e-4f) << what;
    // One grid unit is 21 units in table space, so the position is not stored in the fixture but
    // derived from the grid.
    EXPECT_NEAR(laid.pose.position.x, (*pose.grid)[0] * 21.0f, 1e-3f) << what;
    EXPECT_NEAR(laid.pose.position.y, (*pose.grid)[1] * 21.0f, 1e-3f) << what;
    EXPECT_NEAR(laid.pose.rotation, pose.rotation, 1e-4f) << what;
}

// Expects two numbers in tablePosition, which the ExpectPose call before it has checked.
void ExpectFit(const TableFit& fit, const FixturePose& pose, const std::string& what) {
    EXPECT_NEAR(fit.scale, pose.tableScale, 1e-6f) << what;
    EXPECT_NEAR(fit.position.x, (*pose.tablePosition)[0], 1e-4f) << what;
    EXPECT_NEAR(fit.position.y, (*pose.tablePosition)[1], 1e-4f) << what;
}

class TableFixtureLayoutTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TableFixtureLayoutTest, FixtureIsAWholeDeal) {
    auto fixture = LoadTableFixture(GetParam());
    ASSERT_TRUE(fixture && fixture->players && fixture->steps);
    std::set<std::pair<int, int>> dealt;
    for (const auto& player : *fixture->players) {
        ASSERT_EQ(player->hand->size(), 7u);
        // Sorting the two halves makes 3|5 and 5|3 the same entry, so 28 entries mean a full set
        // with no tile dealt twice.
        for (const auto& tile : *player->hand) dealt.insert(std::minmax(tile->T, tile->B));
    }
    EXPECT_EQ(dealt.size(), 28u);
    int inHands = 28;
    for (const auto& step : *fixture->steps) {
        // tileSum is the number of tiles still in hands after the step: 27 after the first, then
        // one fewer each time.
        EXPECT_EQ(step->finishStep->tileSum, --inHands);
        const auto& seat = *std::find_if(fixture->players->begin(), fixture->players->end(),
                                         [&](const auto& p) { return p->playerId == step->finishStep->playerId; });
        EXPECT_TRUE(std::any_of(seat->hand->begin(), seat->hand->end(),
                                [&](const auto& tile) { return *tile == *step->finishStep->tile; }));
    }
}

// Lays the round as the rebuild of a running game does, one step after another with no delay,
// and before each step lays the step's tile as a ghost: it must lie where the tile then lands.
TEST_P(TableFixtureLayoutTest, RebuildLaysEveryStepWhereItBelongs) {
    testsupport::LogCapture logs;
    auto fixture = LoadTableFixture(GetParam());
    ASSERT_TRUE(fixture && fixture->gameType && fixture->steps);
    TableRules rules = RulesOfGameType(*fixture->gameType);
    TableLayout layout;
    int index = 0;
    for (const auto& entry : *fixture->steps) {
        const auto& step = *entry->finishStep;
        std::string what = std::string(GetParam()) + " step " + std::to_string(++index);
        ExpectPose(layout.LayGhost(rules, *step.tile, step.side), *entry->pose, what + " ghost");
        ExpectFit(layout.Fit(), *entry->pose, what + " ghost");
        // Takes the ghost away so that the real tile starts from the same state and must reach the
        // same pose.
        layout.ClearGhosts();
        ExpectPose(layout.Lay(rules, *step.tile, step.side, step.vertical.get()), *entry->pose, what);
        ExpectFit(layout.Fit(), *entry->pose, what);
    }
    EXPECT_EQ(layout.TurnNumber(), static_cast<int>(fixture->steps->size()));
    EXPECT_EQ(logs.Errors(), 0);
}

// Names each run by the part of the file name before the underscore, such as domino101.
INSTANTIATE_TEST_SUITE_P(Rounds, TableFixtureLayoutTest, ::testing::Values(DOMINO101_ROUND, TELEPHONE_ROUND),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('_')); });

}  // namespace

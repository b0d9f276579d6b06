// A next round that comes before the last one's statistics show in the game scene with its real
// views: the statistics are settled unshown, and the finished round's laid tiles go all the same.
#include "server/data/RoundOverData.h"
#include "tests/scenes/GameTableFixture.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TileView.h"

#include <gtest/gtest.h>

namespace {

using Tessary::Gameplay::GameSide;
using Tessary::UI::RoundOverView;
using testsupport::SeatSpec;
using testsupport::Shown;

class SettledResults : public testsupport::GameTableFixture {
protected:
    // The laid views of the round's table that are still in the scene and not on their way out.
    static std::size_t Remaining(const std::vector<engine::Ptr<Tessary::UI::TileView>>& laid) {
        std::size_t count = 0;
        for (const auto& view : laid)
            if (view && !view->GetGameObject().PendingDestroy()) ++count;
        return count;
    }
};

TEST_F(SettledResults, TheLaidTilesOfARoundWhoseStatisticsNeverShowedGoWithItsTable) {
    StartRound({{7, "3|4 1|1"}, {8, "1|2 5|5"}});
    Deliver("startStep", testsupport::Step(7).Exposed("3|4 1|1").TileSum(4).Json());
    Deliver("finishStep", testsupport::Step(7).Tile("1|1").At(GameSide::C).TileSum(3).Json());
    Seconds(1.0);
    const auto laid = Line()->ActiveTiles();
    ASSERT_EQ(Remaining(laid), 1u);
    Deliver("roundOver", Result({{7, "3|4"}, {8, "1|2 5|5"}}));
    Seconds(0.05);
    StartRound({{7, "6|6 0|1"}, {8, "2|2 4|5"}});
    Seconds(5.0);
    EXPECT_FALSE(Shown(Table()->roundOverView));
    EXPECT_EQ(Remaining(laid), 0u) << "the last round's laid tile is gone";
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

}  // namespace

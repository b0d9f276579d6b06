// The handlers at a round's and a game's end and the rebuild of a running table in the game scene
// with its real views: the statistics after the last tile, the next round or the waiting room
// coming before them, and the replay of the server's whole state into a fresh scene.
#include "server/data/GameProgressData.h"
#include "server/data/GiftSendData.h"
#include "server/data/RoundOverData.h"
#include "tests/scenes/GameTableFixture.h"
#include "ui/table/GameOverView.h"
#include "engine/ui/Image.h"
#include "ui/table/GiftTweenView.h"
#include "ui/table/ProgressBarView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TileView.h"
#include "ui/table/room/PrebattleView.h"

#include <gtest/gtest.h>

namespace {

using Common::Serialization::JsonSerializer;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using testsupport::SeatSpec;
using testsupport::Shown;

// Checks what the game table shows at exact moments after a round or game ends, and what it
// rebuilds from a replay. Tests hand server messages to the table with Deliver, move the time on
// with Seconds, and then read views, hands and logged errors. RoundEnd tests deliver a result and
// look just before and just after each delayed step, or deliver a newer message while those steps
// still wait. Replay tests fill one GameProgressData and deliver it to a scene that has no round
// yet.
class RoundEnd : public testsupport::GameTableFixture {
protected:
    // Tile views of a round still in the scene: table and hand tiles that are no template and not
    // the statistics' own.
    static std::size_t LiveTileViews() {
        std::size_t count = 0;
        for (const char* tag : {Tessary::UI::RoundOverView::HAND_TILE_TAG, Tessary::UI::RoundOverView::TABLE_TILE_TAG})
            for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag(tag)) {
                auto* view = object->GetComponent<Tessary::UI::TileView>();
                // A destroyed object can still be found by its tag until it is really removed, so
                // those pending are left out along with templates.
                if (!view || view->GetIsTemplate() || object->PendingDestroy()) continue;
                bool statistics = false;
                // The statistics' tiles carry the same tags, so the walk up the parents tells them
                // apart by the panel's name.
                for (engine::GameObject* o = object; o; o = o->Parent())
                    if (o->Name() == "RoundOverView") statistics = true;
                if (!statistics) ++count;
            }
        return count;
    }
    bool RoundOverShown() const { return Shown(Table()->roundOverView); }
    // A missing viewer list and an empty one both read as 0.
    std::size_t SeatedViewers() const { return Table()->GetUserViewers() ? Table()->GetUserViewers()->size() : 0; }
};

TEST_F(RoundEnd, TheStatisticsComeAfterTheLastTileAndTheRoundsTilesGo) {
    StartRound({{7, "3|4 1|1"}, {8, "1|2 5|5"}});
    Seconds(2.0);
    // Proves that the count sees the round's tiles, without which the later 0 would mean nothing.
    ASSERT_GT(LiveTileViews(), 0u);
    Deliver("roundOver", Result({{7, "3|4 1|1"}, {8, "1|2 5|5"}}));
    // Checks fall 1.9, 2.1, 3.6 and 4.2 s after the result: the table must go between the first
    // two, and the statistics must appear between the last two.
    Seconds(1.9);
    EXPECT_FALSE(RoundOverShown()) << "the last tile is seen first";
    EXPECT_NE(Line(), nullptr);
    Seconds(0.2);
    EXPECT_EQ(Line(), nullptr) << "the table goes with the show";
    Seconds(1.5);
    EXPECT_EQ(LiveTileViews(), 0u) << "every thrown tile is gone";
    EXPECT_FALSE(RoundOverShown()) << "the statistics wait for the thrown tiles";
    Seconds(0.6);
    EXPECT_TRUE(RoundOverShown());
    EXPECT_EQ(SeatedViewers(), 0u) << "the seats are let go 0.9 s after the round";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(RoundEnd, HandsThatDisagreeWithTheServersAreOneErrorAndNoStatistics) {
    StartRound({{7, "3|4 1|1"}, {8, "1|2 5|5"}});
    Deliver("roundOver", Result({{7, "3|4"}, {8, "1|2 5|5"}}));
    // Longer than the 4.2 s by which a good result has shown its statistics, so their absence is
    // not just a delay.
    Seconds(5.0);
    // The client holds 2 + 2 = 4 tiles, the result lists 1 + 2 = 3, and the message gives them in
    // that order.
    EXPECT_EQ(Errors(), std::vector<std::string>{"round over. wrong tiles count: 4 3"});
    EXPECT_FALSE(RoundOverShown());
}

TEST_F(RoundEnd, ANextRoundBeforeTheStatisticsCancelsThemAndKeepsItsTableAndSeats) {
    StartRound({{7, "3|4 1|1"}, {8, "1|2 5|5"}});
    Deliver("roundOver", Result({{7, "3|4 1|1"}, {8, "1|2 5|5"}}));
    // Short enough that the seats' wipe, the table's removal and the statistics are all still
    // pending when the next round starts.
    Seconds(0.05);
    StartRound({{7, "6|6 0|1"}, {8, "2|2 4|5"}});
    Tessary::UI::TableView* next = Line();
    ASSERT_NE(next, nullptr);
    // Passes the times at which the old round's delayed steps would have run, so one left
    // uncancelled would show in the checks below.
    Seconds(5.0);
    // The same pointer means that the new table was neither removed nor built again.
    EXPECT_EQ(Line(), next);
    EXPECT_FALSE(RoundOverShown());
    EXPECT_EQ(SeatedViewers(), 2u) << "the wipe of the last round leaves the new seats";
    EXPECT_EQ(HandOf(7), "6|6 0|1");
    EXPECT_EQ(Seat(0)->HandView()->tiles.size(), 2u);
    // The round plays on.
    Deliver("startStep", testsupport::Step(7).Exposed("6|6").TileSum(4).Json());
    // The tile sums follow the hands: 2 + 2 = 4 tiles when the turn starts, 3 once 6|6 is laid.
    Deliver("finishStep", testsupport::Step(7).Tile("6|6").At(GameSide::C).TileSum(3).Json());
    EXPECT_EQ(Pips(Table()->TableHorizontalTiles()), "6|6");
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(RoundEnd, TheWaitingRoomSoonAfterAGameOverOpensWithoutAWrongStart) {
    StartRound({{7, "3|4"}, {8, "1|2"}});
    Deliver("gameOver", Result({{7, "3|4"}, {8, "1|2"}}));
    Seconds(1.0);
    Deliver("gamePrestart", Json(Game({{7, ""}, {8, ""}})));
    // Brings the time to 7 s after the game over, beyond the 5 s at which its results would have
    // shown.
    Seconds(6.0);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Shown(Table()->prebattleView));
    EXPECT_FALSE(Shown(Table()->gameOverView)) << "the cancelled results never show";
    EXPECT_EQ(Line(), nullptr);
}

TEST_F(RoundEnd, TheGameOverShowsFiveSecondsAfterItsMessage) {
    StartRound({{7, "3|4"}, {8, "1|2"}});
    Deliver("gameOver", Result({{7, "3|4"}, {8, "1|2"}}));
    // The checks at 4.9 and 5.1 s close in on the delay from both sides, so a change to it in
    // either direction fails the test.
    Seconds(4.9);
    EXPECT_FALSE(Shown(Table()->gameOverView));
    Seconds(0.2);
    EXPECT_TRUE(Shown(Table()->gameOverView));
    EXPECT_EQ(Line(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

// The replay of a running round into a fresh scene.
class Replay : public testsupport::GameTableFixture {
protected:
    static std::shared_ptr<Server::Data::StepData> MakeStep(int player, const std::string& tile, GameSide side) {
        auto step = std::make_shared<Server::Data::StepData>();
        step->playerId = player;
        step->tile = testsupport::TileOf(tile);
        step->side = side;
        return step;
    }
    static std::shared_ptr<Server::Data::GiftSendData> Gift(int from, int to, const std::string& id) {
        auto gift = std::make_shared<Server::Data::GiftSendData>();
        gift->senderId = from;
        gift->receiverId = to;
        gift->giftId = id;
        return gift;
    }
    Server::Data::GameProgressData Progress(const std::vector<SeatSpec>& seats, const std::string& gameType = "DOMINO101") {
        Server::Data::GameProgressData progress;
        // Fills in only the seats, hands and game type; tests add steps, gifts and the current
        // turn. The hands are those left after the steps, so a laid tile is not listed in them.
        progress.gameData = Game(seats, gameType, 8);
        return progress;
    }
    std::size_t GiftsOn(std::size_t seat) const {
        return Seat(seat)->GetGameObject().GetComponentsInChildren<Tessary::UI::GiftTweenView>(false).size();
    }
};

TEST_F(Replay, TheStepsAreLaidTheSeatsFilledAndTheTurnResumed) {
    // Five steps follow, of which three lay a tile, and four gifts, of which two remain on seats.
    auto progress = Progress({{7, "2|5 0|3"}, {8, "1|1 1|3"}, {9, "0|0"}});
    progress.steps->push_back(MakeStep(8, "6|6", GameSide::C));
    progress.steps->push_back(MakeStep(7, "2|6", GameSide::R));
    progress.steps->push_back(MakeStep(7, "2|6", GameSide::R));  // sent twice
    progress.steps->push_back(MakeStep(9, "", GameSide::N));     // a pass
    progress.steps->push_back(MakeStep(9, "6|4", GameSide::L));
    progress.gifts->push_back(Gift(7, 8, "heart"));
    // Player 8 has already received the heart. Only one gift may remain there, which with the
    // crown on player 9 makes the two counted below.
    progress.gifts->push_back(Gift(9, 8, "star"));
    progress.gifts->push_back(Gift(8, 0, "star"));  // to nobody
    progress.gifts->push_back(Gift(8, 9, "crown"));
    progress.stepData = std::make_shared<Server::Data::StepData>();
    progress.stepData->playerId = 7;
    progress.stepData->exposed = testsupport::TilesOf("2|5");
    // Again the number of tiles in all hands: 2 + 2 + 1 = 5.
    progress.stepData->tileSum = 5;
    progress.isGreen = true;
    progress.remainTime = 12.4f;
    Deliver("gameProgress", JsonSerializer::Serialize(progress));
    Seconds(1.0);

    EXPECT_EQ(Errors(), std::vector<std::string>{});
    // Read from left to right: 6|6 opened in the centre, 2|6 went to its right and 6|4 to its
    // left.
    EXPECT_EQ(Pips(Table()->TableHorizontalTiles()), "6|4 6|6 2|6");
    ASSERT_NE(Line(), nullptr);
    EXPECT_EQ(Line()->ActiveTiles().size(), 3u) << "one view per tile";
    EXPECT_FALSE(Table()->IsSpectator());
    EXPECT_EQ(Seat(0)->UserId(), 7);
    EXPECT_EQ(HandOf(7), "2|5 0|3");
    EXPECT_EQ(GiftsOn(1) + GiftsOn(2), 2u) << "one gift per receiver";
    EXPECT_EQ(GiftsOn(0), 0u);
    EXPECT_TRUE(Seat(0)->StepInProgress) << "the local player can move at once";
    // 12 s were left a second ago.
    EXPECT_NEAR(Seat(0)->stepProgressView->progressBarViewImage->fillAmount, 11.0f / 30.0f, 1.0f / 30.0f);
    EXPECT_EQ(Warnings().size(), 3u) << "the repeated step, the pass and the gift to nobody";
}

TEST_F(Replay, AWatchingLocalPlayerIsASpectatorAndTheGameTypeRulesTheRebuild) {
    // Player 7, the local one, has no seat here, and that alone makes the client a spectator.
    auto progress = Progress({{8, "1|1"}, {9, "0|0"}}, "TELEPHONE");
    progress.steps->push_back(MakeStep(8, "6|6", GameSide::C));
    progress.steps->push_back(MakeStep(9, "2|6", GameSide::R));
    Deliver("gameProgress", JsonSerializer::Serialize(progress));
    Seconds(1.0);
    EXPECT_TRUE(Table()->IsSpectator());
    EXPECT_EQ(Prototype::GameType(), "TELEPHONE");
    EXPECT_EQ(Pips(Table()->TableHorizontalTiles()), "6|6 2|6");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Replay, AStepThatDoesNotFitStopsTheRebuildWithOneErrorLine) {
    auto progress = Progress({{7, "2|5"}, {8, "1|1"}});
    progress.steps->push_back(MakeStep(8, "6|6", GameSide::C));
    // The line's open ends are both 6 after the double, and 1|3 has no 6 to join them.
    progress.steps->push_back(MakeStep(7, "1|3", GameSide::R));
    Deliver("gameProgress", JsonSerializer::Serialize(progress));
    Seconds(0.5);
    // Comparing the whole list also proves that the failure is logged once and brings no further
    // errors.
    EXPECT_EQ(Errors(), std::vector<std::string>{"wrong tile"});
}

}  // namespace

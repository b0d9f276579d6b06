// The hand as a player meets it: dealt, rebuilt, drawn into, greyed by the turn and the server's
// exposed tiles, marked for the table's flight and cleared, on the real seat templates with a
// manual clock.
#include "tests/ui/table/SeatFixture.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/GameplayEvents.h"
#include "ui/table/CustomGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using namespace testsupport::seats;
using Tessary::Gameplay::Prototype;
using Tessary::UI::CustomGrid;

using HandTable = SeatFixture;

// One row of the case table. `run` receives the fixture of the running test, so a case can reach
// the seats, the clock and the log without being a fixture class itself. `name` becomes part of
// the test's name, so it must be unique in the table and hold only letters, digits and
// underscores.
struct HandCase {
    const char* name;
    std::function<void(HandTable&)> run;
};

// World space, so a tile can be compared with the deal point or a picked button whichever
// container it hangs in at that moment.
glm::vec2 WorldOf(const TileView* view) { return view->Transform().Position(); }

// The row's slot `index` of `count` at the hand's spacing, in the row's own space.
float SlotX(const HandView* hand, int index, int count) {
    // GetIndex gives the offset from the row's centre in slots. Slot 0 of 4 is -1.5, so at a
    // spacing of 46 the tile stands at -69.
    return CustomGrid::GetIndex(index, count) * static_cast<float>(hand->HandSpacing);
}

// Checks a hand that has come to rest: a tile still sliding misses the 1e-3 tolerance, so callers
// that start a movement run the clock first. The spacing is compared with the curve before the
// places, because the expected places are computed from HandSpacing and a stale value would
// otherwise agree with itself.
void ExpectAtSlots(HandView* hand, const std::string& what) {
    // Parked views are left out, so both the count and slot 0 refer to the first tile still in
    // play.
    auto live = HandTable::Live(hand);
    const int n = static_cast<int>(live.size());
    EXPECT_EQ(hand->HandSpacing, hand->GetDefaultHandSpacing(n)) << what;
    for (int i = 0; i < n; ++i) {
        glm::vec2 at = live[static_cast<std::size_t>(i)]->Transform().LocalPosition();
        EXPECT_NEAR(at.x, SlotX(hand, i, n), 1e-3f) << what << ", tile " << i;
        EXPECT_NEAR(at.y, 0.0f, 1e-3f) << what << ", tile " << i;
    }
}

// The world box of every plate of the seats (what stands beside a hand), to keep hands off them.
std::vector<engine::Rect> Plates(const HandTable& t) {
    std::vector<engine::Rect> out;
    for (UserView* seat : t.seats) out.push_back(seat->ObjectToHide()->FindChild("Plate")->Transform().WorldBounds());
    return out;
}

// The comparisons are strict, so boxes that only share an edge do not overlap: with x ranges 0 to
// 10 and 10 to 20, the test 10 < 10 fails.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Marks the record as a game already under way, which makes Show put the tiles straight into the
// row instead of dealing them in over several seconds. It changes and returns the same record, not
// a copy.
std::shared_ptr<Hand> Running(std::shared_ptr<Hand> hand) {
    hand->isGameProgress = true;
    return hand;
}

// The first n different tiles in the order 0|0, 0|1 and so on. `b` starts at `a`, so no tile comes
// back turned round. There are 28 such pairs, which is the most this can return; the largest
// request here is 23.
std::vector<std::pair<int, int>> FirstTiles(int n) {
    std::vector<std::pair<int, int>> out;
    for (int a = 0; a <= 6 && static_cast<int>(out.size()) < n; ++a)
        for (int b = a; b <= 6 && static_cast<int>(out.size()) < n; ++b) out.emplace_back(a, b);
    return out;
}

// Each entry runs as a test of its own, so the order of the entries carries no meaning.
const HandCase kCases[] = {
    {"GetIndexCentresTheSlots",
     [](HandTable&) {
         struct Slot {
             int index, size;
             float offset;
         };
         // The offset is index - (size - 1) / 2. An even size has no middle slot, so its offsets
         // end in .5: index 0 of 4 gives 0 - 1.5. Whole-number division would show up in those
         // rows.
         for (Slot s : {Slot{0, 1, 0.0f}, Slot{2, 5, 0.0f}, Slot{0, 2, -0.5f}, Slot{0, 4, -1.5f}, Slot{1, 4, -0.5f},
                        Slot{3, 4, 1.5f}, Slot{0, 3, -1.0f}, Slot{2, 3, 1.0f}, Slot{20, 21, 10.0f}})
             EXPECT_FLOAT_EQ(CustomGrid::GetIndex(s.index, s.size), s.offset) << s.index << " of " << s.size;
     }},
    {"SpacingFollowsTheCurve",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         // The spacing stays at 46 up to seven tiles and then tightens, to 42 at 14 and 38 at 21.
         // The row still grows: from first to last tile it is 6 x 46 = 276 for seven and 20 x 38 =
         // 760 for 21. An empty hand gets 46 too.
         for (auto [tiles, spacing] : {std::pair{1, 46}, {7, 46}, {14, 42}, {21, 38}, {0, 46}})
             EXPECT_EQ(hand->GetDefaultHandSpacing(tiles), spacing) << tiles << " tiles";
     }},
    // Every seat's row holds 1 to 21 live tiles at its slots, behind two views parked by flights
    // to the table, inside the screen and clear of every seat's plate.
    {"SlotsForOneToTwentyOneTilesWithParkedViews",
     [](HandTable& t) {
         const auto plates = Plates(t);
         for (SeatKind kind : {SeatKind::Bottom, SeatKind::Left, SeatKind::Top, SeatKind::Right}) {
             HandView* hand = t.HandOf(kind);
             for (int n = 1; n <= 21; ++n) {
                 std::string what = "seat " + std::to_string(static_cast<int>(kind)) + ", " + std::to_string(n) + " tiles";
                 // Two tiles more than n, because the first two are sent to the table below and n
                 // must remain.
                 hand->Show(Running(MakeHand(FirstTiles(n + 2), kind == SeatKind::Bottom)));
                 for (int flown : {0, 1}) {
                     TileView* view = hand->tiles[static_cast<std::size_t>(flown)].Get();
                     view->StartRoutine(view->SetTileOnTable(kind == SeatKind::Bottom));
                 }
                 // Time for both flights to park their views and for the remaining tiles to close
                 // up to the new spacing.
                 t.Run(0.5);
                 // Asserted before Live is used, since Live skips SetTileCount + 1 children and a
                 // wrong count would shift every later check.
                 ASSERT_EQ(hand->SetTileCount, 2) << what;
                 ASSERT_EQ(HandTable::Live(hand).size(), static_cast<std::size_t>(n)) << what;
                 ExpectAtSlots(hand, what);
                 for (TileView* view : HandTable::Live(hand)) {
                     engine::Rect box = view->Transform().WorldBounds();
                     glm::vec2 screen = engine::Screen::CanvasSize();
                     EXPECT_TRUE(box.min.x >= 0 && box.min.y >= 0 && box.max.x <= screen.x && box.max.y <= screen.y) << what;
                     for (const auto& plate : plates) EXPECT_FALSE(Overlap(box, plate)) << what << " covers a plate";
                 }
                 hand->Hide();
                 t.Frames(1);
                 // The next hand starts with nothing parked, so the count must be back at 0 or
                 // Live would skip tiles that are in play. In a game the round-over event clears
                 // it; no round ends here.
                 hand->SetTileCount = 0;
             }
         }
     }},
    {"ARebuildPlacesEveryTileAtOnce",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         hand->Show(Running(MakeHand({{6, 6}, {1, 2}, {3, 5}, {0, 4}, {2, 2}})));
         // No frame runs between Show and these checks, so a tile that was animated into place
         // would fail them.
         ASSERT_EQ(HandTable::Live(hand).size(), 5u) << "in the row before a frame has run";
         ExpectAtSlots(hand, "rebuilt");
         // The spawn container is the waiting place of a dealt hand; a rebuilt one leaves nothing
         // there.
         EXPECT_EQ(hand->GetSpawnContainer()->ChildCount(), 0u);
     }},
    {"TheSortIsStableAndFollowsX",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Top);
         hand->Show(Running(MakeHand({{1, 1}, {2, 2}, {3, 3}, {4, 4}}, false)));
         auto live = HandTable::Live(hand);
         // Three tiles share x = 5 and the last goes to -5, so the order by x is fixed only for
         // the last one. The other three show whether equal keys keep their order.
         for (TileView* view : live) view->Transform().SetLocalPosition({5.0f, 0.0f});
         live[3]->Transform().SetLocalPosition({-5.0f, 0.0f});
         hand->customGrid->SortTiles();
         // `live` was read before the sort and still holds the old order, so its indices name the
         // tiles as they were shown.
         EXPECT_EQ(HandTable::Live(hand), (std::vector<TileView*>{live[3], live[0], live[1], live[2]}))
             << "equal places keep their order";
     }},
    // A deal of 7 with spawnQueue 1 and speed 1.1: every tile made at 1.925 s, the i-th moving
    // 0.3 i s later for 1.1 s, all in the row before the sort at (1.1 + 2.1 + 1.925) x 1.01 s.
    {"ADealStaggersTheTilesAndSortsAt5_17625",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         // A spacing that changes with the count, so the sort's re-spacing can be seen.
         hand->DefaultHandSpacing = engine::AnimationCurve::Linear(0.0f, 10.0f, 10.0f, 60.0f);
         hand->customGrid->CalculateHandSpacing(false);
         ASSERT_EQ(hand->HandSpacing, 10);
         // Without Running, so the hand is dealt. No frame has been run by this case yet, which
         // lets the times below, counted from the engine's start, serve as times since Show.
         hand->Show(MakeHand({{6, 6}, {1, 2}, {3, 5}, {0, 4}, {2, 2}, {1, 6}, {0, 0}}));
         t.RunTo(1.90);
         EXPECT_TRUE(hand->tiles.empty()) << "nothing before 1.925 s";
         t.RunTo(1.94);
         ASSERT_EQ(hand->tiles.size(), 7u);
         EXPECT_EQ(hand->GetSpawnContainer()->ChildCount(), 7u);
         const glm::vec2 from = t.dealPoint->Transform().Position();
         // The first tile has no delay and is already moving at 1.94 s, hence the wide limit of 30
         // here against 1 further down.
         for (const auto& view : hand->tiles) EXPECT_LT(glm::distance(WorldOf(view.Get()), from), 30.0f);
         // This lies between the starts of the third tile, 1.925 + 2 x 0.3 = 2.525 s, and the
         // fourth, 1.925 + 3 x 0.3 = 2.825 s.
         t.RunTo(2.80);
         EXPECT_GT(glm::distance(WorldOf(hand->tiles[2].Get()), from), 1.0f) << "the third left at 2.525 s";
         EXPECT_LT(glm::distance(WorldOf(hand->tiles[3].Get()), from), 1.0f) << "the fourth leaves at 2.825 s";
         // The sixth tile landed at 1.925 + 5 x 0.3 + 1.1 = 4.525 s and the seventh needs 0.3 s
         // more, so exactly one is still in the air.
         t.RunTo(4.80);
         EXPECT_EQ(HandTable::Live(hand).size(), 6u) << "the last lands at 4.825 s";
         t.RunTo(4.90);
         EXPECT_EQ(HandTable::Live(hand).size(), 7u);
         t.RunTo(5.16);
         // All seven tiles are in the row by now, so the old value shows that landing alone does
         // not change the spacing; the sort does.
         EXPECT_EQ(hand->HandSpacing, 10) << "not yet sorted";
         t.RunTo(5.20);
         EXPECT_EQ(hand->HandSpacing, hand->GetDefaultHandSpacing(7)) << "sorted and spaced at 5.17625 s";
         EXPECT_NE(hand->HandSpacing, 10);
         t.Run(0.5);
         ExpectAtSlots(hand, "after the deal");
     }},
    // An opponent's first move can come while its hand still flies in: the played tile is on
    // the table, not in the dealt hand.
    {"ATilePlayedDuringTheDealIsNotDealt",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Top);
         auto dealt = MakeHand({{6, 6}, {1, 2}, {3, 5}, {0, 4}, {2, 2}, {1, 6}, {0, 0}}, false);
         hand->Show(dealt);
         t.RunTo(1.0);
         // Removes 3|5 after Show but before the views are made at 1.925 s. The deal must
         // therefore read the record's list when it makes the views, not when Show is called.
         dealt->tiles->erase(dealt->tiles->begin() + 2);
         t.RunTo(5.5);
         ASSERT_EQ(HandTable::Live(hand).size(), 6u);
         for (TileView* view : HandTable::Live(hand)) EXPECT_FALSE(view->IsViewerOfTile(*MakeTile(3, 5)));
     }},
    // The local hand during its seat's turn: with highlighting on, the tiles the server exposes
    // are white and the others grey and marked as places to drop on; outside the turn all grey;
    // with highlighting off all white. Dealt tiles come white until the turn first changes.
    {"GreyingFollowsTheTurnHighlightingAndExposure",
     [](HandTable& t) {
         UserView* seat = t.Seat(SeatKind::Bottom);
         HandView* hand = t.HandOf(SeatKind::Bottom);
         // Exposed as 5|3 while the hand holds 3|5, so the match must work either way round.
         Prototype::ExposedValues()->push_back(MakeTile(5, 3));
         hand->Show(MakeHand({{3, 5}, {1, 2}}));
         // Long enough for the deal to have made the views, which the assertion below needs before
         // they are indexed.
         t.Run(2.5);
         ASSERT_EQ(hand->tiles.size(), 2u);
         for (const auto& view : hand->tiles) EXPECT_FLOAT_EQ(HandTable::Grey(view.Get()), 1.0f) << "dealt white";
         TileView* exposed = hand->tiles[0].Get();
         TileView* other = hand->tiles[1].Get();
         seat->OnUserStartStep(30, 30);
         t.Frames(1);
         EXPECT_FLOAT_EQ(HandTable::Grey(exposed), 1.0f);
         EXPECT_FALSE(exposed->IsPossibleInstallationLocation);
         EXPECT_FLOAT_EQ(HandTable::Grey(other), 0.5f);
         EXPECT_TRUE(other->IsPossibleInstallationLocation);
         // Grey does not mean locked: during the turn both tiles accept touches, and the grey one
         // is a place to drop on.
         EXPECT_TRUE(exposed->isActive && other->isActive);
         seat->OnUserFinishStep();
         t.Frames(1);
         EXPECT_FLOAT_EQ(HandTable::Grey(exposed), 0.5f) << "outside the turn";
         EXPECT_FALSE(exposed->isActive);
         // Turned off between two turns, so the next start of a turn repeats the first check with
         // only this setting changed: the tile that was at 0.5 must now be white.
         Prototype::IsHightlightingEnabled() = false;
         seat->OnUserStartStep(30, 30);
         t.Frames(1);
         EXPECT_FLOAT_EQ(HandTable::Grey(other), 1.0f) << "highlighting off";
         EXPECT_FALSE(other->IsPossibleInstallationLocation);
     }},
    {"AnOpponentsHandKeepsItsColourAndAcceptsNoTouch",
     [](HandTable& t) {
         UserView* seat = t.Seat(SeatKind::Left);
         HandView* hand = t.HandOf(SeatKind::Left);
         hand->Show(Running(MakeHand({{3, 5}, {1, 2}}, false)));
         // The opponent's own turn is the moment at which a local hand would be recoloured and
         // made touchable, so this is where a mix-up of the two would show.
         seat->OnUserStartStep(30, 30);
         t.Frames(2);
         for (const auto& view : hand->tiles) {
             EXPECT_FLOAT_EQ(HandTable::Grey(view.Get()), 1.0f);
             EXPECT_FALSE(view->isActive);
             EXPECT_EQ(view->GetTileImage()->sprite->Name(), "TileBack_1");
         }
     }},
    // A tile drawn into the local hand flies from the picked boneyard button at scale 2.1, down to
    // 1.5 in 0.77 s, then joins the row at its new last slot; the whole hand becomes touchable.
    {"ADrawFliesFromThePickedButtonFrom2_1To1_5",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         auto record = Running(MakeHand({{6, 6}, {1, 2}}));
         hand->Show(record);
         // The turn has to be running for the tiles to be touchable at the end of the case.
         t.Seat(SeatKind::Bottom)->OnUserStartStep(30, 30);
         t.Frames(2);
         const glm::vec3 picked{900.0f, 600.0f, 0.0f};
         // The hand follows its record: adding to the record makes the view within this call,
         // before any frame runs.
         record->AddTile(MakeTile(4, 4), picked);
         ASSERT_EQ(hand->tiles.size(), 3u);
         TileView* drawn = hand->tiles[2].Get();
         // For the flight the tile hangs in the boneyard container, so it is not yet one of the
         // row's children.
         EXPECT_EQ(drawn->GetGameObject().Parent(), hand->BoneyardContainer.Get());
         EXPECT_NEAR(WorldOf(drawn).x, picked.x, 1e-3f);
         EXPECT_NEAR(WorldOf(drawn).y, picked.y, 1e-3f);
         EXPECT_FLOAT_EQ(drawn->Transform().localScale.x, 2.1f);
         // Taken before the flight as the place of index 2 among 3 tiles, then compared with where
         // the tile really comes to rest.
         const glm::vec3 slot = hand->SlotPoint(2, 3);
         // 0.75 s and, after the next step, 0.80 s stand on either side of the landing at 0.77 s.
         t.Run(0.75);
         EXPECT_EQ(drawn->GetGameObject().Parent(), hand->BoneyardContainer.Get());
         t.Run(0.05);
         EXPECT_EQ(drawn->GetGameObject().Parent(), HandTable::Row(hand)) << "in the row at 0.77 s";
         // The parent has changed, so the scale is read through the whole chain of parents; the
         // local scale alone would depend on the row's own.
         EXPECT_NEAR(drawn->Transform().LossyScale().x, 1.5f, 1e-3f);
         t.Run(0.6);
         ExpectAtSlots(hand, "after the draw");
         EXPECT_NEAR(WorldOf(drawn).x, slot.x, 1.0f) << "the last slot of three";
         for (const auto& view : hand->tiles) EXPECT_TRUE(view->isActive);
     }},
    {"AnOpponentsDrawJoinsTheRow",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Top);
         auto running = Running(MakeHand({{6, 6}, {1, 2}}, false));
         hand->Show(running);
         running->AddTile(MakeTile(4, 4, false), glm::vec3(0.0f));
         EXPECT_EQ(HandTable::Live(hand).size(), 3u) << "a running game's draw stands in the row at once";
         t.Run(0.5);
         ExpectAtSlots(hand, "running game");
         auto dealt = Running(MakeHand({{6, 6}}, false));
         // Puts the record back to a game not under way, so this hand takes the path with flights.
         // Its draw is given 1.2 s before the row is counted, while the running hand above is
         // counted at once.
         dealt->isGameProgress = false;
         hand->Hide();
         t.Frames(1);
         hand->Show(dealt);
         t.Run(2.0);
         dealt->AddTile(MakeTile(4, 4, false), glm::vec3(0.0f));
         t.Run(1.2);
         EXPECT_EQ(HandTable::Live(hand).size(), 2u) << "flown in from the deal point";
         t.Run(0.5);
         ExpectAtSlots(hand, "dealt game");
     }},
    // Face up and white in the row, and no watch greys it although it is not the seat's turn.
    {"AStatisticsHandLiesFaceUpWithoutWatches",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         auto stats = MakeHand({{3, 5}, {1, 2}});
         // isGameProgress is not set by this case, so the statistics flag is what takes the tiles
         // past the deal and straight into the row.
         stats->IsStatsView = true;
         hand->Show(stats);
         ASSERT_EQ(HandTable::Live(hand).size(), 2u) << "straight into the row";
         t.Frames(3);
         // The first tile is 3|5, so a listening hand would put its view into dragTile. An empty
         // list therefore means that nothing was listening.
         Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
             .Broadcast<Tessary::Gameplay::GameplayEvents::FinishStep>(MakeTile(5, 3));
         for (const auto& view : hand->tiles) {
             EXPECT_FLOAT_EQ(HandTable::Grey(view.Get()), 1.0f) << "no turn watch";
             EXPECT_NE(view->GetTileImage()->sprite->Name(), "TileBack_1");
         }
         EXPECT_TRUE(hand->dragTile.empty()) << "no finish-step listener";
     }},
    {"AHandWithNoTilesListensOnlyForAddedTiles",
     [](HandTable& t) {
         UserView* seat = t.Seat(SeatKind::Bottom);
         HandView* hand = t.HandOf(SeatKind::Bottom);
         // Made without MakeHand, so the case gives the record no list of tiles.
         auto empty = Running(std::make_shared<Hand>());
         hand->Show(empty);
         seat->OnUserStartStep(30, 30);
         t.Frames(2);
         empty->AddTile(MakeTile(2, 3), glm::vec3(0.0f));
         ASSERT_EQ(hand->tiles.size(), 1u);
         // 3|2 matches the tile just added, so the empty dragTile shows that a tile arriving later
         // does not start the finish-step listener either.
         Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
             .Broadcast<Tessary::Gameplay::GameplayEvents::FinishStep>(MakeTile(3, 2));
         EXPECT_TRUE(hand->dragTile.empty());
     }},
    {"AFinishedStepMarksTheViewsOfItsTileEitherWayRound",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Top);
         hand->Show(Running(MakeHand({{3, 5}, {1, 2}, {5, 3}}, false)));
         // The broadcast reaches the hand within the call, so no frame is needed before dragTile
         // is read.
         Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
             .Broadcast<Tessary::Gameplay::GameplayEvents::FinishStep>(MakeTile(5, 3));
         // 3|5 and 5|3 both match and 1|2 does not. The marked views keep the order they have in
         // the hand.
         ASSERT_EQ(hand->dragTile.size(), 2u);
         EXPECT_EQ(hand->dragTile[0], hand->tiles[0]);
         EXPECT_EQ(hand->dragTile[1], hand->tiles[2]);
     }},
    {"HideParksTheTilesAndDestroysThemAt3Seconds",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         hand->Show(Running(MakeHand({{3, 5}, {1, 2}})));
         // Hide empties the hand's own list, so the pointers are copied first. An engine::Ptr
         // turns false once its object is destroyed, which is what the last loop relies on.
         std::vector<engine::Ptr<TileView>> views = hand->tiles;
         hand->Hide();
         EXPECT_TRUE(hand->tiles.empty());
         EXPECT_FALSE(hand->GetGameObject().ActiveSelf());
         for (const auto& view : views) EXPECT_EQ(view->GetGameObject().Parent(), t.parked);
         // The two runs add up to 3.1 s and so stand on either side of the 3 s limit.
         t.Run(2.9);
         for (const auto& view : views) EXPECT_TRUE(view) << "still there at 2.9 s";
         t.Run(0.2);
         for (const auto& view : views) EXPECT_FALSE(view) << "gone at 3 s";
     }},
    {"RoundOverResetsTheFlownCountUntilTheHandIsDestroyed",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Left);
         // Set by hand, with no tile flown, so that the reset has something to clear.
         hand->SetTileCount = 3;
         Tessary::UI::RoundOverView::RoundOver().Raise();
         EXPECT_EQ(hand->SetTileCount, 0);
         EXPECT_EQ(t.Log().Count(engine::LogLevel::Info, "Hand reseted"), 1);
         // From here `hand` points to a destroyed object and must not be used; the log is the only
         // witness left. Both events are raised, since each would call into the dead view if its
         // listener had stayed registered.
         engine::GameObject::DestroyImmediate(&hand->GetGameObject());
         Tessary::UI::RoundOverView::RoundOver().Raise();
         Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
             .Broadcast<Tessary::Gameplay::GameplayEvents::FinishStep>(MakeTile(5, 3));
         EXPECT_EQ(t.Log().Count(engine::LogLevel::Info, "Hand reseted"), 1) << "a destroyed hand no longer listens";
     }},
    // What a broken record gives: a null hand hides the view with a warning, a null list is an
    // empty hand, a null tile is one error line and is skipped.
    {"NullHandsAndTiles",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Bottom);
         // A valid hand comes first, so that the null one has a visible view to hide.
         hand->Show(Running(MakeHand({{3, 5}})));
         hand->Show(nullptr);
         EXPECT_FALSE(hand->GetGameObject().ActiveSelf());
         EXPECT_EQ(t.Log().Count(engine::LogLevel::Warning, "no hand"), 1);
         hand->Show(Running(std::make_shared<Hand>()));
         EXPECT_TRUE(hand->tiles.empty());
         auto broken = Running(MakeHand({{3, 5}, {1, 2}}));
         (*broken->tiles)[0] = nullptr;
         hand->Show(broken);
         EXPECT_EQ(hand->tiles.size(), 1u);
         // Counts errors over the whole case, so the null hand and the null list must not have
         // logged one either.
         EXPECT_EQ(t.Log().Errors(), 1);
     }},
    {"TheCountLabelFollowsTheVisibleTiles",
     [](HandTable& t) {
         HandView* hand = t.HandOf(SeatKind::Top);
         auto* label = engine::Widgets::MakeText(t.canvas, "Count", "", 20, {50, 30});
         hand->tilesAmountText = engine::Ptr<engine::Text>(label);
         hand->Show(Running(MakeHand({{3, 5}, {1, 2}, {4, 4}}, false)));
         t.Frames(2);
         EXPECT_EQ(label->GetText(), "3");
         TileView* view = hand->tiles[0].Get();
         // The label is read two frames after the flight starts, so the view must drop out of the
         // count at the start and not when it reaches the table.
         view->StartRoutine(view->SetTileOnTable(false));
         t.Frames(2);
         EXPECT_EQ(label->GetText(), "2") << "a parked view is not counted";
     }},
};

// Joins the seats to the case table. GoogleTest builds a new object for every case, so seats,
// parked tiles and the log start afresh each time.
class HandCases : public HandTable, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandCases, Case) { GetParam().run(*this); }

// The last argument names each test after its entry instead of its position, so adding a case in
// the middle does not rename the others.
INSTANTIATE_TEST_SUITE_P(Hand, HandCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HandCase>& info) { return info.param.name; });

}  // namespace

/*
 * Runs the table view on a simulated engine and a manual clock, checking where tiles land, when
 * they show and what becomes of their views. The base fixture builds four seats with hands, a
 * controller and a table root, then individual tests add a table and call Highlight, FitTile and
 * RemoveAll on it. Timed moves need frames to be run between the call and the checks, while
 * untimed ones are checked straight after the call. Recorded rounds supply expected poses for
 * whole games, and the later tests cover pooling, ghosts, early moves, absent seats, skins and
 * clean-up. The controller, the service container and several static accessors are shared state,
 * so they have to be filled before the moves that read them.
 */
#include "tests/ui/table/TableFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Sprites.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/database/records/TilesTable.h"
#include "gameplay/Prototype.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/DragAndDropTiles.h"
#include "ui/table/HandView.h"
#include "ui/table/RoundOverView.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TableView.h"
#include "ui/table/TileView.h"
#include "ui/table/UserView.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Container::ContainerManager;
using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::HandView;
using Tessary::UI::TableView;
using Tessary::UI::TileView;
using Tessary::UI::UserView;
using namespace testsupport::table;

// The tile is marked as the local player's own, whatever the test does with it afterwards. A test
// that needs another player's tile has to clear isMine itself.
std::shared_ptr<Tile> MakeTile(int t, int b, GameSide side = GameSide::C) {
    auto tile = std::make_shared<Tile>(t, b);
    tile->isMine = true;
    tile->side = side;
    return tile;
}

// Brings an angle into -180 to 180, so that equal directions compare as near zero. A difference of
// 360 gives 0, and 359.9999 gives about -0.0001, where a plain comparison would report almost a
// full turn.
float Turn(float degrees) { return std::remainder(degrees, 360.0f); }

class TableViewTest : public testsupport::EngineFixture {
protected:
    // The server goes into the container before any controller or table exists, so whatever they
    // look up is already there. The seats come before the controller because it is handed pointers
    // to them.
    TableViewTest() {
        engine::DrawnSprites::Register();
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        canvas = engine::Widgets::MakeCanvas("Canvas");
        const char* names[] = {"UserView Bottom", "UserView Left", "UserView Top", "UserView Right"};
        for (const char* name : names) seats.push_back(MakeSeat(name));
        auto* object = engine::GameObject::Create("Prototype", canvas);
        // The object stays inactive while the component is added and usersView is filled, so
        // activation finds the four seats in place. Activating first would start the controller
        // with an empty list.
        object->SetActive(false);
        controller = object->AddComponent<Prototype>();
        for (auto* seat : seats) controller->usersView.emplace_back(seat);
        object->SetActive(true);
        tableRoot = engine::GameObject::Create("TableRoot", canvas);
        tableRoot->Transform().sizeDelta = {0, 0};
    }
    // The container is reached through static calls and outlives the fixture, so it is emptied
    // here to keep one test's server out of the next.
    ~TableViewTest() override { ContainerManager::Clear(); }

    // Builds a seat by hand, without a template: the seat holds a Hand, which holds the Tiles row
    // and a Spawn object. The grid and the hand point at each other, and the seat points at the
    // hand, so all three links must be set before a tile can fly from here.
    UserView* MakeSeat(const char* name) {
        auto* object = engine::GameObject::Create(name, canvas);
        auto* seat = object->AddComponent<UserView>();
        auto* handObject = engine::GameObject::Create("Hand", object);
        auto* hand = handObject->AddComponent<HandView>();
        auto* row = engine::GameObject::Create("Tiles", handObject);
        engine::GameObject::Create("Leading", row);
        auto* grid = row->AddComponent<Tessary::UI::CustomGrid>();
        grid->handView = engine::Ptr<HandView>(hand);
        hand->gridLayoutGroupT = engine::Ptr<engine::GameObject>(row);
        hand->customGrid = engine::Ptr<Tessary::UI::CustomGrid>(grid);
        hand->SpawnContainer = engine::Ptr<engine::GameObject>(engine::GameObject::Create("Spawn", handObject));
        seat->handView = engine::Ptr<HandView>(hand);
        return seat;
    }
    // A table view from the template under the table root, with the layout's default settings.
    TableView* MakeTable(float maxScale = 5.0f) {
        auto* holder = engine::GameObject::Create("Holder", tableRoot);
        // An inactive parent keeps the new table from becoming active in the hierarchy, which
        // leaves time to set tableMaxScale before it starts. The controller gets the table after
        // activation.
        holder->SetActive(false);
        auto* object = engine::GameObject::Instantiate(Tessary::UI::TableTemplates::Table(), holder);
        auto* table = object->GetComponent<TableView>();
        table->tableMaxScale = maxScale;
        holder->SetActive(true);
        controller->SetTableView(engine::Ptr<TableView>(table));
        return table;
    }
    // A view of `tile` in the seat's hand, waiting for the table's flight.
    TileView* HandCopy(UserView* seat, const Tile& tile) {
        // The view shows a new Tile built from the two numbers alone, so the side and isMine of
        // the argument are not carried over. Adding the view to dragTile is what offers it to the
        // next timed move of this seat; the live test expects that list to be empty once the
        // flight has begun.
        HandView* hand = seat->HandView();
        auto* object = engine::GameObject::Instantiate(Tessary::UI::TableTemplates::TableTile(), hand->GetSpawnContainer());
        auto* view = object->GetComponent<TileView>();
        view->grid = hand->customGrid;
        auto shown = std::make_shared<Tile>(tile.T, tile.B);
        view->Show(shown);
        hand->dragTile.emplace_back(view);
        return view;
    }
    // Pairs players with seats by position and stops at the shorter list, so a round with two
    // players uses the bottom and left seats. SeatOf relies on these entries, so this has to run
    // first.
    void SeatPlayers(const TableFixture& fixture) {
        for (std::size_t i = 0; i < fixture.players->size() && i < seats.size(); ++i)
            controller->GetUserViewers()->emplace((*fixture.players)[i]->playerId, seats[i]);
    }
    UserView* SeatOf(int playerId) { return controller->GetUserViewers()->at(playerId).Get(); }

    // Recorded positions are in grid units and the view's are in local units, 21 to one: a grid x
    // of 3 is expected at 63. Rotation is compared as a difference through Turn, so 270 and -90
    // count as the same.
    static void ExpectPose(const TileView& view, const FixturePose& pose, const std::string& what) {
        glm::vec2 at = view.Transform().LocalPosition();
        EXPECT_NEAR(at.x, (*pose.grid)[0] * 21.0f, 1e-3f) << what;
        EXPECT_NEAR(at.y, (*pose.grid)[1] * 21.0f, 1e-3f) << what;
        EXPECT_NEAR(Turn(view.Transform().localRotation - pose.rotation), 0.0f, 1e-3f) << what;
    }
    // Checks how the whole table was scaled and shifted to fit the tiles laid so far. Unlike tile
    // poses, the recorded table position is already in local units and is not multiplied by 21.
    static void ExpectFit(const TableView& table, const FixturePose& pose, const std::string& what) {
        EXPECT_NEAR(table.Transform().localScale.x, pose.tableScale, 1e-6f) << what;
        EXPECT_NEAR(table.Transform().LocalPosition().x, (*pose.tablePosition)[0], 1e-3f) << what;
        EXPECT_NEAR(table.Transform().LocalPosition().y, (*pose.tablePosition)[1], 1e-3f) << what;
    }

    testsupport::TempDataFolder data;
    // Initialised here so that it exists when the constructor's body registers it.
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    engine::GameObject* canvas = nullptr;
    engine::GameObject* tableRoot = nullptr;
    // In the order bottom, left, top, right, so seats[1] is the left seat. The engine objects
    // behind these raw pointers are not deleted by the fixture.
    std::vector<UserView*> seats;
    Prototype* controller = nullptr;
};

// The parameter names a recorded round to load, so the tests below run once for each round in the
// list.
class TableFixtureTest : public TableViewTest, public ::testing::WithParamInterface<const char*> {};

// Every step of a recorded round as a live move on a manual clock: before it, its ghost lies where
// it lands; at 0.3 s it is laid (hidden while its copy flies), at 0.6 s the copy flies, at 0.9 s
// the copy is parked in its hand and the laid tile shows.
TEST_P(TableFixtureTest, LiveMovesLayEveryStepWhereItBelongsWithItsFlight) {
    auto fixture = LoadTableFixture(GetParam());
    // The game type is static state, so it is set before the table is made and the first tile is
    // placed.
    Prototype::GameType() = *fixture->gameType;
    SeatPlayers(*fixture);
    TableView* table = MakeTable();
    int index = 0;
    for (const auto& entry : *fixture->steps) {
        const auto& step = *entry->finishStep;
        // The increment here makes index the one-based number of the current step, which the turn
        // and view counts below are compared with.
        std::string what = std::string(GetParam()) + " step " + std::to_string(++index);
        auto ghost = MakeTile(step.tile->T, step.tile->B, step.side);
        // The ghost is appended after the laid tiles, so back() finds it. It gets a Tile of its
        // own, separate from the one laid later.
        table->Highlight({ghost});
        ASSERT_FALSE(table->ActiveTiles().empty());
        ExpectPose(*table->ActiveTiles().back().Get(), *entry->pose, what + " ghost");
        ExpectFit(*table, *entry->pose, what + " ghost");

        UserView* seat = SeatOf(step.playerId);
        // The bottom seat is the local player's, and the name is how the test recognises it.
        bool player = seat->GetGameObject().Name().find("Bottom") != std::string::npos;
        TileView* copy = HandCopy(seat, *step.tile);
        int parkedBefore = seat->HandView()->SetTileCount;
        auto tile = MakeTile(step.tile->T, step.tile->B, step.side);
        // The fifth argument asks for the timed move with its flight; passing false lays the tile
        // within the call. The copy must already be in the hand, and the parked count already
        // read, before this call.
        table->FitTile(tile, step.side, player, step.playerId, true, step.vertical);
        // 60 frames a second: 0.3 s is frame 18, 0.6 s frame 36, 0.9 s frame 54.
        Runner().RunFrames(17);
        // Frame 17 is at about 0.283 s, so the turn must still be that of the previous step.
        EXPECT_EQ(table->TurnNumber(), index - 1) << what << ": not laid before 0.3 s";
        Runner().RunFrames(1);
        ASSERT_EQ(table->TurnNumber(), index) << what;
        TileView* laid = table->ActiveTiles().back().Get();
        // The count equals the number of steps laid, so a ghost left from the highlight would make
        // it one too many.
        EXPECT_EQ(table->ActiveTiles().size(), static_cast<std::size_t>(index)) << what << ": the ghost has gone";
        ExpectPose(*laid, *entry->pose, what);
        ExpectFit(*table, *entry->pose, what);
        // While its copy flies, the laid tile is hidden differently by seat: opaque grey for the
        // local player, fully transparent for the others.
        if (player)
            EXPECT_EQ(laid->GetTileImage()->color, engine::Color(0.5f, 0.5f, 0.5f, 1.0f)) << what;
        else
            EXPECT_EQ(laid->GetTileImage()->color.a, 0.0f) << what;
        // Counted from the move, this reaches frame 35, about 0.583 s, and the next single frame
        // is the 36th, where the flight starts.
        Runner().RunFrames(17);
        EXPECT_FALSE(copy->SetOnBoard) << what << ": waits until 0.6 s";
        Runner().RunFrames(1);
        EXPECT_EQ(TableView::LastSetTile().Get(), laid) << what << ": the copy flies to it";
        EXPECT_TRUE(copy->SetOnBoard) << what;
        EXPECT_TRUE(seat->HandView()->dragTile.empty()) << what;
        // Frame 53, about 0.883 s: one frame short of the landing, so the copy is still active and
        // the laid tile not yet white.
        Runner().RunFrames(17);
        EXPECT_TRUE(copy->GetGameObject().ActiveSelf()) << what << ": still flying";
        EXPECT_NE(laid->GetTileImage()->color, engine::Color::White()) << what << ": still hidden";
        Runner().RunFrames(1);
        // Parking deactivates the copy, moves it under the hand's row and adds one to
        // SetTileCount, all within frame 54.
        EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << what << ": parked at 0.9 s";
        EXPECT_EQ(copy->GetGameObject().Parent(), seat->HandView()->GetgridLayoutGroup()) << what;
        EXPECT_EQ(seat->HandView()->SetTileCount, parkedBefore + 1) << what;
        EXPECT_EQ(laid->GetTileImage()->color, engine::Color::White()) << what << ": fully shown with the parking";
    }
    EXPECT_EQ(log.Errors(), 0);
}

// The same round as the rebuild of a running game lays it: no waits, no flights.
TEST_P(TableFixtureTest, ARebuildLaysEveryStepWhereItBelongs) {
    auto fixture = LoadTableFixture(GetParam());
    Prototype::GameType() = *fixture->gameType;
    TableView* table = MakeTable();
    int index = 0;
    for (const auto& entry : *fixture->steps) {
        const auto& step = *entry->finishStep;
        std::string what = std::string(GetParam()) + " step " + std::to_string(++index);
        // No frames are run between this call and the checks, so the tile has to be in place when
        // the call returns. No players are seated either, as there is no flight to look for a
        // hand.
        table->FitTile(MakeTile(step.tile->T, step.tile->B, step.side), step.side, false, step.playerId, false,
                       step.vertical);
        ExpectPose(*table->ActiveTiles().back().Get(), *entry->pose, what);
        ExpectFit(*table, *entry->pose, what);
    }
    EXPECT_EQ(table->TurnNumber(), static_cast<int>(fixture->steps->size()));
    EXPECT_EQ(log.Errors(), 0);
}

// The test suffix is the parameter's text up to its first underscore, or the whole text if there
// is none. GoogleTest needs these suffixes to be unique, so two rounds must not share the same
// leading part.
INSTANTIATE_TEST_SUITE_P(Rounds, TableFixtureTest, ::testing::Values(DOMINO101_ROUND, TELEPHONE_ROUND),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('_')); });

TEST_F(TableViewTest, TheLocalPlayersFirstTileIsANewCopyAndARemoteOneTakesThePool) {
    TableView* table = MakeTable();
    // Showing a ghost and clearing it puts one view into the pool without laying a tile, so the
    // next tile still counts as the first.
    table->Highlight({MakeTile(6, 6, GameSide::F)});
    table->Highlight({});
    ASSERT_EQ(table->TilesPool().size(), 1u);
    EXPECT_TRUE(table->ActiveTiles().empty()) << "a cleared ghost leaves the laid views";
    TileView* pooled = table->TilesPool().front().Get();
    table->FitTile(MakeTile(6, 6), GameSide::C, true, 1, false, nullptr);
    EXPECT_NE(table->ActiveTiles().back().Get(), pooled) << "own first tile: always a new copy";
    // This sets the turn back to 0, so the remote tile below is again a first tile. The pool is
    // measured afterwards because the removed view goes into it as well.
    table->RemoveAll();
    EXPECT_EQ(table->TurnNumber(), 0);
    std::size_t pool = table->TilesPool().size();
    table->FitTile(MakeTile(5, 5), GameSide::C, false, 2, false, nullptr);
    EXPECT_EQ(table->TilesPool().size(), pool - 1) << "a remote first tile takes a pooled view";
    EXPECT_FALSE(table->ActiveTiles().back().Get()->IsTemplate);
}

TEST_F(TableViewTest, HighlightTwiceLeavesOnlyTheSecondGhostsGreyAndActive) {
    TableView* table = MakeTable();
    table->FitTile(MakeTile(6, 6), GameSide::C, false, 1, false, nullptr);
    // With the laid double this makes three active views. The second highlight must take both
    // ghosts away before adding its own, which leaves two.
    table->Highlight({MakeTile(6, 1, GameSide::L), MakeTile(6, 2, GameSide::R)});
    table->Highlight({MakeTile(6, 3, GameSide::R)});
    ASSERT_EQ(table->ActiveTiles().size(), 2u);
    TileView* ghost = table->ActiveTiles().back().Get();
    EXPECT_EQ(ghost->Tile()->ToString(), "6|3");
    EXPECT_TRUE(ghost->isActive);
    EXPECT_FLOAT_EQ(ghost->GetTileImage()->color.r, 0.5f);
    EXPECT_TRUE(ghost->GetIsPossibleInstallationLocation());
    // The event is static and the table listens to it, so raising it stands for any drag ending,
    // with no dragged tile needed.
    Tessary::UI::DragAndDropTiles::EndDragGlobal().Raise();
    EXPECT_EQ(table->ActiveTiles().size(), 1u) << "the end of a drag clears the ghosts";
    // Pooled views are used again, so the ghost's grey, its active flag and its extra object must
    // be reset here or they would show on the next tile.
    for (const auto& view : table->TilesPool()) {
        EXPECT_FALSE(view->isActive);
        EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, 1.0f);
        EXPECT_FALSE(view->GetObjToHide()->ActiveSelf());
    }
}

TEST_F(TableViewTest, AnEarlySecondTileIsNotLaidAsAFirst) {
    TableView* table = MakeTable();
    table->FitTile(MakeTile(6, 6), GameSide::C, false, 1, true, nullptr);
    // At 0.1 s the first tile is still waiting and the turn is still 0. A second move that judged
    // by the turn alone would take itself for the first and land at the origin.
    Runner().RunFrames(6);
    table->FitTile(MakeTile(6, 1), GameSide::R, false, 1, true, nullptr);
    // Frame 36 in all: the first tile was laid at frame 18 and the second at frame 24, 18 frames
    // after its own call.
    Runner().RunFrames(30);
    ASSERT_EQ(table->TurnNumber(), 2);
    glm::vec2 second = table->ActiveTiles()[1]->Transform().LocalPosition();
    EXPECT_NEAR(second.x, 3.0f * 21.0f, 1e-3f) << "next to the double, not at the origin";
}

TEST_F(TableViewTest, WithoutASeatThereIsNoFlightAndWithNowhereToLandTheCopyIsParkedAtOnce) {
    TableView* table = MakeTable();
    // Player 42 has no entry among the viewers, so the move logs one warning and goes on without a
    // copy to fly.
    table->FitTile(MakeTile(6, 6), GameSide::C, false, 42, true, nullptr);
    Runner().RunFrames(18);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "No seat for player 42"), 1);
    EXPECT_EQ(table->TurnNumber(), 1) << "laid all the same";

    controller->GetUserViewers()->emplace(7, seats[1]);
    TileView* copy = HandCopy(seats[1], Tile(6, 1));
    table->FitTile(MakeTile(6, 1), GameSide::R, false, 7, true, nullptr);
    Runner().RunFrames(18);
    // The laid tile goes before the flight starts, and with it the last place a flight went to.
    engine::GameObject::DestroyImmediate(&table->ActiveTiles().back()->GetGameObject());
    TableView::LastSetTile().Reset();
    Runner().RunFrames(18);
    EXPECT_FALSE(copy->GetGameObject().ActiveSelf()) << "parked at 0.6 s, with no flight";
    EXPECT_EQ(seats[1]->HandView()->SetTileCount, 1);
}

TEST_F(TableViewTest, AFlightShowsTheFaceTurnedOrTheSkinsFirstRecordWhenTheSkinLacksBoth) {
    auto skin = std::make_shared<Data::Records::TilesTable>();
    for (auto [id, sprite] : {std::pair{"0|0", "Tile_1_00"}, std::pair{"1|4", "Tile_1_14"}, std::pair{"-1|-1", "TileBack_1"}}) {
        auto record = std::make_shared<Data::Records::TileRecord>();
        record->tileId = id;
        record->tileSprite = engine::Sprites::Get(sprite);
        // The order matters: 0|0 goes in first, and the fallback checked at the end expects that
        // record.
        skin->records->push_back(record);
    }
    Prototype::TargetTiles() = skin;
    TableView* table = MakeTable();
    // Laid at once so that the timed move below is not the first tile and has a double to join.
    table->FitTile(MakeTile(0, 0), GameSide::C, true, 1, false, nullptr);
    controller->GetUserViewers()->emplace(7, seats[1]);
    TileView* turned = HandCopy(seats[1], Tile(1, 4));
    // The skin has neither 2|5 nor 5|2, so this copy must fall back, while 1|4 has a record.
    TileView* missing = HandCopy(seats[1], Tile(2, 5));
    turned->Tile()->isMine = false;
    missing->Tile()->isMine = false;
    table->FitTile(MakeTile(4, 1, GameSide::R), GameSide::R, false, 7, true, nullptr);
    // Frame 36 is 0.6 s, when the flight starts and the copies get their faces.
    Runner().RunFrames(36);
    EXPECT_EQ(turned->GetTileImage()->sprite->Name(), "Tile_1_14");
    EXPECT_FLOAT_EQ(turned->GetTileImage()->Transform().localRotation, 180.0f);
    EXPECT_EQ(missing->GetTileImage()->sprite->Name(), "Tile_1_00") << "the skin's first record";
}

TEST_F(TableViewTest, RemoveAllParksTheViewsOrLeavesThemToGoWithTheTable) {
    TableView* table = MakeTable();
    table->FitTile(MakeTile(6, 6), GameSide::C, false, 1, false, nullptr);
    TileView* laid = table->ActiveTiles().back().Get();
    table->RemoveAll();
    EXPECT_TRUE(table->ActiveTiles().empty());
    EXPECT_EQ(table->TilesPool().size(), 1u);
    EXPECT_TRUE(laid->GetGameObject().IsChildOf(&table->GetGameObject())) << "no spawn container: stays";
    // Destruction takes effect with the step that follows. The drag event is static, so a handler
    // left on it would outlive the table; hence the count of 0.
    engine::GameObject::Destroy(&table->GetGameObject());
    Runner().Step();
    EXPECT_EQ(Tessary::UI::DragAndDropTiles::EndDragGlobal().Count(), 0u) << "a destroyed table leaves the drag's end";

    auto* parking = engine::GameObject::Create("SpawnContainer", canvas);
    // The first half needs this static container to be unset. From here on RemoveAll has somewhere
    // outside the table to put its views, so they would not be destroyed along with it.
    Tessary::UI::RoundOverView::SpawnContainer() = engine::Ptr<engine::GameObject>(parking);
    table = MakeTable();
    table->FitTile(MakeTile(6, 6), GameSide::C, false, 1, false, nullptr);
    laid = table->ActiveTiles().back().Get();
    table->RemoveAll();
    EXPECT_EQ(laid->GetGameObject().Parent(), parking);
}

}  // namespace

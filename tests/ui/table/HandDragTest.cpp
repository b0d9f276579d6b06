// The local player's hand tile under a simulated pointer, on the real seat and table templates:
// a drop on a grey ghost plays it there, anywhere else it slides back, a short press is a click,
// and the played tile's view flies from the hand to its place on the table.
#include "tests/ui/table/SeatFixture.h"

#include "engine/input/SimulatedInput.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/GameplayEvents.h"
#include "foundation/events/UIEvents.h"
#include "tests/support/RecordingServer.h"
#include "tests/support/TempFolder.h"
#include "ui/table/CustomGrid.h"
#include "ui/table/DragAndDropTiles.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TableView.h"

#include <glm/geometric.hpp>

namespace {

using namespace testsupport::seats;
using Container::ContainerManager;
using engine::SimulatedInput;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::CustomGrid;
using Tessary::UI::DragAndDropTiles;
using Tessary::UI::TableView;

constexpr int kLocalPlayer = 7;

class HandDrag : public SeatFixture {
protected:
    HandDrag() {
        ContainerManager::Add<Tessary::Server::ServerBase>(server);
        auto* object = engine::GameObject::Create("Prototype", canvas);
        object->SetActive(false);
        controller = object->AddComponent<Prototype>();
        for (auto* seat : seats) controller->usersView.emplace_back(seat);
        object->SetActive(true);
        controller->GetUserViewers()->emplace(kLocalPlayer, Seat(SeatKind::Bottom));

        // The line of play lies under the seats, as in the game scene.
        auto* root = engine::GameObject::Create("TableRoot", canvas);
        root->SetAsFirstSibling();
        root->Transform().sizeDelta = {0, 0};
        root->Transform().anchoredPosition = {0, 30};
        root->Transform().localScale = glm::vec3(50.0f);
        auto* table = engine::GameObject::Instantiate(Tessary::UI::TableTemplates::Table(), root);
        this->table = table->GetComponent<TableView>();
        this->table->tableMaxScale = 1.0f / 25.0f;
        controller->SetTableView(engine::Ptr<TableView>(this->table));
        this->table->FitTile(MakeTile(5, 5), GameSide::C, false, 2, false, nullptr);

        Common::EventsSystem::EventHolder<Tessary::UI::UIEvents>::Dispatcher()
            .AddListener<Tessary::UI::UIEvents::TileClicked>([this](std::shared_ptr<Tile> tile, GameSide side) {
                clicks.emplace_back(tile->ToString(), side);
            });

        // The controller's line holds the same 5|5, so its own search for the dragged tile finds
        // the right end too.
        controller->TableHorizontalTiles()->push_back(MakeTile(5, 5));
        // The local player's turn, with 3|5 exposed at the right end and shown there as a ghost.
        auto exposed = MakeTile(5, 3);
        exposed->side = GameSide::R;
        Prototype::ExposedValues()->push_back(exposed);
        hand = HandOf(SeatKind::Bottom);
        hand->Show(Running());
        Seat(SeatKind::Bottom)->OnUserStartStep(30, 30);
        auto ghostTile = MakeTile(3, 5);
        ghostTile->side = GameSide::R;
        this->table->Highlight({ghostTile});
        ghost = this->table->ActiveTiles().back().Get();
        Frames(2);
        played = hand->GetTileView(Tile(3, 5));
        drag = played->GetGameObject().GetComponent<DragAndDropTiles>();
    }
    ~HandDrag() override { ContainerManager::Clear(); }

    static std::shared_ptr<Hand> Running() {
        auto record = MakeHand({{3, 5}, {1, 2}, {6, 6}});
        record->isGameProgress = true;
        return record;
    }
    static glm::vec2 Centre(const TileView* view) { return SimulatedInput::CenterOf(*view->GetObjToHide()); }
    // Presses at `from` and moves to `to` in one frame, then lets go in the next.
    void DragTo(glm::vec2 from, glm::vec2 to) {
        SimulatedInput::PointerDown(from);
        for (int i = 1; i <= 6; ++i) SimulatedInput::PointerMove(from + (to - from) * (i / 6.0f));
        Runner().Step();
        clicksBeforeRelease = clicks.size();
        SimulatedInput::PointerUp(to);
        Runner().Step();
    }
    std::vector<std::pair<std::string, GameSide>> ReleaseClicks() const {
        return {clicks.begin() + static_cast<std::ptrdiff_t>(clicksBeforeRelease), clicks.end()};
    }
    glm::vec2 SlotOf(TileView* view) const {
        auto live = Live(hand);
        int n = static_cast<int>(live.size());
        for (int i = 0; i < n; ++i)
            if (live[static_cast<std::size_t>(i)] == view)
                return {CustomGrid::GetIndex(i, n) * static_cast<float>(hand->HandSpacing), 0.0f};
        return {1e9f, 1e9f};
    }

    testsupport::TempDataFolder data;
    std::shared_ptr<testsupport::RecordingServer> server = std::make_shared<testsupport::RecordingServer>();
    Prototype* controller = nullptr;
    TableView* table = nullptr;
    HandView* hand = nullptr;
    TileView* ghost = nullptr;
    TileView* played = nullptr;
    DragAndDropTiles* drag = nullptr;
    std::vector<std::pair<std::string, GameSide>> clicks;
    std::size_t clicksBeforeRelease = 0;
};

TEST_F(HandDrag, ADropOnAGreyGhostPlaysTheTileThereAndNothingElse) {
    ASSERT_TRUE(ghost->IsPossibleInstallationLocation);
    int endDrags = 0;
    engine::ScopedConnection ends = DragAndDropTiles::EndDragGlobal().Add([&] { ++endDrags; });
    glm::vec2 drop = Centre(ghost);
    DragTo(Centre(played), drop);
    EXPECT_EQ(clicks.front(), std::make_pair(std::string("3|5"), GameSide::C)) << "the drag's start touches the tile";
    EXPECT_EQ(ReleaseClicks(), (std::vector<std::pair<std::string, GameSide>>{{"3|5", GameSide::R}}))
        << "one click, the ghost's, with its tile and side";
    EXPECT_EQ(endDrags, 1);
    EXPECT_EQ(table->Layout().GhostCount(), 0u) << "the ghosts went after the drop was found";
    Run(0.6);
    EXPECT_LT(glm::distance(played->Transform().Position(), drop), 25.0f) << "it stays where it was dropped";
}

TEST_F(HandDrag, ADropAnywhereElseSlidesTheTileBack) {
    DragTo(Centre(played), Centre(ghost) + glm::vec2(0.0f, 200.0f));
    EXPECT_TRUE(ReleaseClicks().empty());
    EXPECT_EQ(table->Layout().GhostCount(), 0u);
    Run(0.5);
    glm::vec2 at = played->Transform().LocalPosition();
    glm::vec2 back = SlotOf(played);
    EXPECT_NEAR(at.x, back.x, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_EQ(Live(hand).size(), 3u);
}

TEST_F(HandDrag, APressThatTravelsTenUnitsClicksAndTenAndAHalfDoesNot) {
    struct Press {
        float distance;
        int clicks;
    };
    for (Press press : {Press{0.0f, 1}, Press{9.0f, 1}, Press{10.0f, 1}, Press{10.5f, 0}, Press{40.0f, 0}}) {
        SCOPED_TRACE(press.distance);
        int count = 0;
        engine::ScopedConnection counted = drag->Click.Add([&] { ++count; });
        glm::vec2 from = Centre(played);
        SimulatedInput::PointerDown(from);
        SimulatedInput::PointerUp(from + glm::vec2(0.0f, press.distance));
        Runner().Step();
        EXPECT_EQ(count, press.clicks);
        Run(0.5);
    }
}

// The server's answer to the drop: the finished step marks the hand's view of the tile, the table
// lays the tile at 0.3 s and flies the view onto it from 0.6 s; at 0.9 s the view is parked in the
// hand and the two tiles left close up.
TEST_F(HandDrag, TheFinishedStepFliesTheViewToTheTableAndTheRowClosesUp) {
    DragTo(Centre(played), Centre(ghost));
    Common::EventsSystem::EventHolder<Tessary::Gameplay::GameplayEvents>::Dispatcher()
        .Broadcast<Tessary::Gameplay::GameplayEvents::FinishStep>(MakeTile(3, 5));
    ASSERT_EQ(hand->dragTile.size(), 1u);
    EXPECT_EQ(hand->dragTile.front().Get(), played);
    auto step = MakeTile(3, 5);
    step->side = GameSide::R;
    table->FitTile(step, GameSide::R, true, kLocalPlayer, true, nullptr);
    RunTo(engine::Time::Now() + 0.85);
    TileView* laid = TableView::LastSetTile().Get();
    ASSERT_NE(laid, nullptr);
    EXPECT_TRUE(laid->IsViewerOfTile(Tile(3, 5)));
    EXPECT_LT(glm::distance(played->Transform().Position(), laid->Transform().Position()), 15.0f) << "almost there";
    EXPECT_TRUE(played->GetGameObject().ActiveSelf());
    Run(0.1);
    EXPECT_FALSE(played->GetGameObject().ActiveSelf()) << "parked at 0.9 s";
    EXPECT_EQ(played->GetGameObject().SiblingIndex(), 0);
    EXPECT_EQ(hand->SetTileCount, 1);
    EXPECT_TRUE(hand->dragTile.empty());
    Run(0.5);
    auto live = Live(hand);
    ASSERT_EQ(live.size(), 2u);
    EXPECT_EQ(hand->HandSpacing, hand->GetDefaultHandSpacing(2));
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(live[static_cast<std::size_t>(i)]->Transform().LocalPosition().x,
                    CustomGrid::GetIndex(i, 2) * static_cast<float>(hand->HandSpacing), 1e-3f);
}

}  // namespace

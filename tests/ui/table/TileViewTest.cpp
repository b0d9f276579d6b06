/*
 * These tests put a tile view on a canvas, feed it tiles and check the picture, tint, activity and
 * click events that result. A view has to be shown a tile before its activity, colour or clicks
 * mean anything. The skin, the exposed tiles and the highlighting switch are static state on
 * Prototype, so a test sets them up before it calls the view. Clicks come back through the event
 * dispatcher into a list in the fixture. Timed behaviour is checked by stepping the runner a fixed
 * number of frames.
 */
#include "engine/input/SimulatedInput.h"
#include "engine/render/Sprites.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "foundation/database/records/TilesTable.h"
#include "foundation/events/EventHolder.h"
#include "foundation/events/UIEvents.h"
#include "gameplay/Prototype.h"
#include "gameplay/TilesHolder.h"
#include "server/data/Tile.h"
#include "tests/support/EngineFixture.h"
#include "ui/table/TableTemplates.h"
#include "ui/table/TileView.h"
#include "ui/table/TweenManager.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Server::Data::Tile;
using Tessary::Gameplay::GameSide;
using Tessary::Gameplay::Prototype;
using Tessary::UI::TileView;

// A tile skin with faces named after their ids: "3|5" shows the sprite "Tile_1_35".
std::shared_ptr<Data::Records::TilesTable> Skin(const std::vector<std::pair<int, int>>& faces) {
    // The pair's order goes into both the id and the sprite name, so {0, 6} gives "0|6" and
    // "Tile_1_06", and no "6|0" record exists. The back is added last, under the id "-1|-1".
    auto skin = std::make_shared<Data::Records::TilesTable>();
    auto add = [&](const std::string& id, const std::string& sprite) {
        auto record = std::make_shared<Data::Records::TileRecord>();
        record->tileId = id;
        record->tileSprite = engine::Sprites::Get(sprite);
        skin->records->push_back(record);
    };
    for (auto [a, b] : faces)
        add(std::to_string(a) + "|" + std::to_string(b), "Tile_1_" + std::to_string(a) + std::to_string(b));
    add("-1|-1", "TileBack_1");
    return skin;
}

// The first number is T and the second B, so MakeTile(6, 0) reads "6|0" from ToString().
std::shared_ptr<Tile> MakeTile(int t, int b, bool mine = true, GameSide side = GameSide::C) {
    auto tile = std::make_shared<Tile>(t, b);
    tile->isMine = mine;
    tile->side = side;
    return tile;
}

class TileViewTest : public testsupport::EngineFixture {
protected:
    // Sprites are registered before Skin looks them up by name. The listener keeps the tile's text
    // and side, not the tile, so later changes to the tile can't alter a recorded click.
    TileViewTest() {
        engine::DrawnSprites::Register();
        Prototype::TargetTiles() = Skin({{1, 1}, {3, 5}, {0, 6}});
        canvas = engine::Widgets::MakeCanvas("Canvas");
        Common::EventsSystem::EventHolder<Tessary::UI::UIEvents>::Dispatcher()
            .AddListener<Tessary::UI::UIEvents::TileClicked>([this](std::shared_ptr<Tile> tile, GameSide side) {
                clicks.emplace_back(tile->ToString(), side);
            });
    }
    TileView* MakeView() {
        auto* object = engine::GameObject::Instantiate(Tessary::UI::TableTemplates::TableTile(), canvas);
        auto* view = object->GetComponent<TileView>();
        view->SetIsTemplate(false);
        return view;
    }
    static std::string SpriteOf(TileView* view) { return view->GetTileImage()->sprite->Name(); }
    static float TurnOf(TileView* view) { return view->GetTileImage()->Transform().localRotation; }

    engine::GameObject* canvas = nullptr;
    std::vector<std::pair<std::string, GameSide>> clicks;
};

TEST_F(TileViewTest, AFaceIsTheRecordOfItsPipsBottomFirstOrTheOtherRecordTurnedHalfATurn) {
    auto* view = MakeView();
    // With T 5 and B 3, the id bottom first is "3|5", which the skin holds, so the picture isn't
    // turned.
    view->Show(MakeTile(5, 3));
    EXPECT_EQ(SpriteOf(view), "Tile_1_35");
    EXPECT_FLOAT_EQ(TurnOf(view), 0.0f);
    // Unturned, the picture's upper half (3, the tile's B) lies at -x, so B is the left pip.
    auto corners = view->GetTileImage()->Transform().GetWorldCorners();
    // Corners 1 and 2 end the picture's own top edge, while 0 and 2 are diagonal, so their
    // midpoint is the centre. Equal heights and a smaller x mean the tile lies on its side even at
    // rotation 0.
    glm::vec2 upperEdge = (corners[1] + corners[2]) / 2.0f;
    glm::vec2 centre = (corners[0] + corners[2]) / 2.0f;
    EXPECT_LT(upperEdge.x, centre.x - 19.0f);
    EXPECT_NEAR(upperEdge.y, centre.y, 1e-3f);
    EXPECT_EQ(Tessary::Gameplay::TilesHolder::GetTileView("5|3"), view) << "registered under T|B";
    view->Hide();
    EXPECT_EQ(Tessary::Gameplay::TilesHolder::GetTileView("5|3"), nullptr);
    // Now the id bottom first is "5|3", which the skin lacks, so the "3|5" record is used and
    // turned by 180 degrees.
    view->Show(MakeTile(3, 5));
    EXPECT_EQ(SpriteOf(view), "Tile_1_35");
    EXPECT_FLOAT_EQ(TurnOf(view), 180.0f);
    view->Hide();
    EXPECT_FLOAT_EQ(TurnOf(view), 0.0f) << "hiding turns the picture upright";
    EXPECT_TRUE(view->GetGameObject().ActiveSelf()) << "the root stays active while hidden";
    EXPECT_FALSE(view->GetObjToHide()->ActiveSelf());
}

TEST_F(TileViewTest, AnOpponentsTileShowsTheBackAndItsFlightTheFaceOrTheFirstRecord) {
    auto* view = MakeView();
    // The skin has a face for this tile, so the back appears because the tile isn't ours, not
    // because a record is missing.
    auto opponent = MakeTile(5, 3, false);
    view->Show(opponent);
    EXPECT_EQ(SpriteOf(view), "TileBack_1");
    auto flying = MakeTile(2, 4, false);
    flying->isTweenOnly = true;
    view->Hide();
    view->Show(flying);
    EXPECT_EQ(SpriteOf(view), "TileBack_1") << "a flight-only tile with no face in either order keeps the back";
}

TEST_F(TileViewTest, HandTilesAreGreyUnlessPlayableWhileHighlightingIsOn) {
    auto* view = MakeView();
    auto tile = MakeTile(3, 5);
    view->Show(tile);
    // The exposed tile has its pips the other way round and another side, yet it has to make 3|5
    // playable.
    Prototype::ExposedValues()->push_back(MakeTile(5, 3, true, GameSide::L));
    struct Case {
        bool active;
        bool highlighting;
        float colour;
        bool dropTarget;
    };
    // Only the inactive tile with highlighting on turns grey and becomes a drop target. The case
    // after it also proves that both are undone once highlighting is off.
    for (const Case& c : {Case{true, true, 1.0f, false}, Case{false, true, 0.5f, true}, Case{false, false, 1.0f, false},
                          Case{true, false, 1.0f, false}}) {
        Prototype::IsHightlightingEnabled() = c.highlighting;
        view->OnActivityChanged(c.active);
        view->OnColorChanged(true, true);
        EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, c.colour) << c.active << c.highlighting;
        EXPECT_EQ(view->GetIsPossibleInstallationLocation(), c.dropTarget) << c.active << c.highlighting;
    }
    Prototype::IsHightlightingEnabled() = true;
    Prototype::ExposedValues()->clear();
    view->OnActivityChanged(true);
    view->OnColorChanged(true, true);
    EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, 0.5f) << "not exposed: not playable";
    view->SetOnBoard = true;
    // The check before left the tile grey, so it is set to white here. Otherwise the next
    // expectation couldn't show that the colour was left alone.
    view->GetTileImage()->color = engine::Color::White();
    view->OnColorChanged(true, true);
    EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, 1.0f) << "a flown tile keeps its colour";
    view->OnColorChanged(false, false);
    EXPECT_FLOAT_EQ(view->GetTileImage()->color.r, 0.5f) << "on the table: grey ghost";
    EXPECT_TRUE(view->GetIsPossibleInstallationLocation());
}

TEST_F(TileViewTest, OnlyAnActiveExposedTileOfOurOwnRaisesTileClicked) {
    auto* view = MakeView();
    view->Show(MakeTile(6, 0, true, GameSide::R));
    view->OnTileClicked(false);
    EXPECT_TRUE(clicks.empty()) << "inactive";
    view->OnActivityChanged(true);
    view->OnTileClicked(false);
    EXPECT_TRUE(clicks.empty()) << "not exposed";
    // The blocks are lifted one at a time, with the same call after each, so each silent click has
    // a single cause. This exposed tile has side C, but the event must carry R, the side of the
    // view's own tile.
    Prototype::ExposedValues()->push_back(MakeTile(0, 6));
    view->Tile()->isTweenOnly = true;
    view->OnTileClicked(false);
    EXPECT_TRUE(clicks.empty()) << "flight-only";
    view->Tile()->isTweenOnly = false;
    view->OnTileClicked(false);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(std::string("6|0"), GameSide::R));

    auto* other = MakeView();
    other->Show(MakeTile(1, 1, false));
    other->OnActivityChanged(true);
    EXPECT_FALSE(other->isActive) << "another player's tile never takes touches";
}

TEST_F(TileViewTest, ATouchOnAGreyGhostRaisesItsClickWithItsSide) {
    auto* ghost = MakeView();
    // This keeps the ghost clear of {20, 20}, where the second click must miss.
    ghost->Transform().anchoredPosition = {300, 100};
    Prototype::ExposedValues()->push_back(MakeTile(1, 1, true, GameSide::T));
    ghost->Show(MakeTile(1, 1, true, GameSide::T));
    ghost->OnActivityChanged(true);
    ghost->OnColorChanged(false, false);
    Runner().Step();
    engine::SimulatedInput::Click(engine::SimulatedInput::CenterOf(*ghost->InnerImage()));
    Runner().Step();
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0], std::make_pair(std::string("1|1"), GameSide::T));
    engine::SimulatedInput::Click({20, 20});
    Runner().Step();
    EXPECT_EQ(clicks.size(), 1u) << "a touch beside it raises nothing";
}

TEST_F(TileViewTest, AFreshlyLaidTileStaysHiddenWhileItsCopyFliesIn) {
    auto* own = MakeView();
    auto* other = MakeView();
    own->Show(MakeTile(3, 5));
    other->Show(MakeTile(1, 1));
    own->StartRoutine(own->HideAndShowTile(true));
    other->StartRoutine(other->HideAndShowTile(false));
    // No frame has run yet, so the routine must set these colours as soon as it starts: half grey
    // for true, fully transparent for false.
    EXPECT_EQ(own->GetTileImage()->color, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(other->GetTileImage()->color.a, 0.0f);
    // Reaching 0.6 s in 36 frames means 1/60 s a frame, so after 35 frames, about 0.583 s, the
    // tile must still be hidden.
    Runner().RunFrames(35);
    EXPECT_FLOAT_EQ(other->GetTileImage()->color.a, 0.0f);
    Runner().RunFrames(1);
    EXPECT_EQ(own->GetTileImage()->color, engine::Color::White());
    EXPECT_FLOAT_EQ(other->GetTileImage()->color.a, 1.0f) << "0.6 s: SetTileSpeed and 0.3";
}

TEST_F(TileViewTest, TheTweenManagerFliesACopyShowingTheTileAndDestroysItOnArrival) {
    auto* object = engine::GameObject::Create("TweenManager", canvas);
    // The object stays inactive until the template and parent are set, so the manager has both
    // when it is first activated.
    object->SetActive(false);
    auto* manager = object->AddComponent<Tessary::UI::TweenManager>();
    manager->dominoTweenTemplate = Tessary::UI::TableTemplates::DominoTween();
    manager->gameplayMainRect = engine::Ptr<engine::GameObject>(canvas);
    object->SetActive(true);
    ASSERT_EQ(Container::ContainerManager::Get<Tessary::UI::TweenManager>().get(), manager);
    auto tile = MakeTile(0, 6, false);
    // The child count before the flight is also the index of the copy added next.
    std::size_t before = canvas->ChildCount();
    manager->Glidekit({100, 100, 0}, {900, 500, 0}, tile);
    EXPECT_TRUE(tile->isTweenOnly);
    ASSERT_EQ(canvas->ChildCount(), before + 1);
    engine::GameObject* copy = canvas->Child(before);
    EXPECT_EQ(copy->Transform().Position(), glm::vec2(100, 100));
    auto* shown = copy->GetComponentInChildren<TileView>();
    EXPECT_EQ(SpriteOf(shown), "Tile_1_06") << "a flight-only tile shows its face";
    // At 1/60 s a frame, 17 frames are about 0.283 s and 19 about 0.317 s, so the arrival must
    // fall between them.
    Runner().RunFrames(17);
    EXPECT_EQ(canvas->ChildCount(), before + 1) << "still flying";
    Runner().RunFrames(2);
    EXPECT_EQ(canvas->ChildCount(), before) << "destroyed on arrival";
    // Immediate destruction lets the container be checked at once, without stepping another frame.
    engine::GameObject::DestroyImmediate(object);
    EXPECT_FALSE(Container::ContainerManager::Contains<Tessary::UI::TweenManager>());
}

}  // namespace

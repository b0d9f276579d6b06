// The four-player table as the local player meets it on its turn, with a hand tile touched that
// fits two ends, rendered to a PNG.
#include "tests/e2e/TableRoundsFixture.h"

#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/ui/Text.h"
#include "ui/table/ProgressBarView.h"

#include <filesystem>

namespace {

using testsupport::TurnPlan;

class TableScreenshot : public testsupport::TableRoundsFixture {
protected:
    TableScreenshot() { engine::Screen::SetSize(1920, 1080); }

    // A hand tile of the local player that fits two exposed ends, or null.
    std::shared_ptr<Tile> TileWithTwoEnds() const {
        auto playable = Playable();
        for (const auto& [tile, side] : playable) {
            int ends = 0;
            for (const auto& [other, otherSide] : playable) ends += *other == *tile;
            if (ends == 2) return tile;
        }
        return nullptr;
    }
};

TEST_F(TableScreenshot, AFourPlayerTableOnTheLocalTurnShowsTwoGhostsNamesCountsAndTheTimer) {
    ASSERT_TRUE(reached) << server.RecordJson();
    server.UpdateKnobs([](testserver::Knobs& k) { k.game.seed = 2; });
    JoinSinglePlayer(1, 2);
    std::shared_ptr<Tile> touched;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!touched && roundsOver == 0 && std::chrono::steady_clock::now() < deadline) {
        Frame();
        if (!LocalTurnOpen()) continue;
        RunFor(0.6);
        Until([&] { return !LocalTurnOpen() || HandSettled(); }, std::chrono::seconds(10));
        RunFor(0.5);
        if (!LocalTurnOpen() || Playable().empty()) continue;
        touched = TileWithTwoEnds();
        if (!touched) { ASSERT_TRUE(PlayTurn(TurnPlan::Move)) << failure; }
    }
    ASSERT_TRUE(touched) << "no turn of this deal holds a tile for two ends";
    TapObject(HandTile(*touched)->GetGameObject());
    RunFor(0.5);
    auto ghosts = Ghosts();
    ASSERT_EQ(ghosts.size(), 2u);

    auto shot = engine::Screenshot::Capture(Engine());
    auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    shot->SavePng(folder / "table-4-players-two-ghosts.png");

    // The ghosts lie at the ends they were found for, on the screen.
    std::set<GameSide> sides;
    for (auto* g : ghosts) {
        sides.insert(g->Tile()->side);
        glm::vec2 at = engine::Screen::CanvasToPixel(engine::SimulatedInput::CenterOf(g->GetGameObject()));
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 1920);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 1080);
    }
    EXPECT_EQ(sides.size(), 2u) << "two different ends";
    for (const auto& [tile, side] : Playable())
        if (*tile == *touched) { EXPECT_TRUE(sides.count(side)) << Common::Serialization::EnumToString(side); }

    // Each seat names its player; the opponents' seats count their tiles; the active seat's timer runs.
    for (auto& seat : Table()->usersView) {
        auto* view = seat.Get();
        ASSERT_TRUE(view && view->userName);
        auto player = PlayerOf(view->UserId());
        ASSERT_TRUE(player) << view->UserId();
        EXPECT_FALSE(view->userName->GetText().empty());
        EXPECT_TRUE(view->userName->GetGameObject().ActiveInHierarchy());
        auto* hand = view->HandView();
        if (hand && hand->tilesAmountText && hand->tilesAmountText->GetGameObject().ActiveInHierarchy()) {
            EXPECT_EQ(hand->tilesAmountText->GetText(), std::to_string(ClientHand(view->UserId()).size()));
        }
        bool active = view->UserId() == localId;
        ASSERT_TRUE(view->stepProgressView);
        EXPECT_EQ(view->stepProgressView->GetGameObject().ActiveInHierarchy(), active) << view->UserId();
    }
    EXPECT_EQ(log.Errors(), 0);
}

}  // namespace

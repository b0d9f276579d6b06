#include "tests/support/EngineFixture.h"

#include "engine/core/Screen.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"

#include <memory>
#include <vector>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Widgets;

constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

// A row of tiles turning as the menu's wave turns them, over a skin, with an opaque panel that
// sometimes moves over them: what one frame learnt of the last must not hide a later change.
class FrameReuse : public testsupport::EngineFixture {
protected:
    FrameReuse() {
        engine::Screen::SetSize(WIDTH, HEIGHT);
        GameObject* canvas = Widgets::MakeCanvas("Canvas");
        Widgets::MakeImage(canvas, "Skin", "Table_2", {0, 0})->Transform().Stretch();
        for (int i = 0; i < 6; ++i) {
            tiles.push_back(Widgets::MakeImage(canvas, "Tile", engine::DrawnSprites::TileName(1, i, 6), {128, 256}));
            tiles.back()->Transform().anchoredPosition = {-750.0f + 300.0f * i, 0.0f};
        }
        cover = Widgets::MakePanel(canvas, "Cover", Color::Bytes(30, 74, 56), {600, 600});
        cover->Transform().anchoredPosition = {-600, 0};
        Runner().RunFrames(1);
    }
    ~FrameReuse() override { engine::Screen::SetSize(1920, 1080); }

    int DifferentFromAWholeFrame(const engine::SurfaceRenderTarget& drawn) {
        engine::SurfaceRenderTarget whole(WIDTH, HEIGHT);
        engine::CanvasRenderer().Render(Scenes(), whole, background);
        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) different += drawn.PixelAt(x, y) == whole.PixelAt(x, y) ? 0 : 1;
        return different;
    }

    Color background = Color::Bytes(16, 40, 28);
    std::vector<engine::Image*> tiles;
    engine::Image* cover = nullptr;
};

TEST_F(FrameReuse, EveryFrameOfTurningTilesAndAMovingPanelEqualsAWholeFrame) {
    engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
    engine::CanvasRenderer renderer;
    ASSERT_TRUE(renderer.Render(Scenes(), target, background));
    int drawn = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        SCOPED_TRACE(frame);
        // Every fifth frame nothing changes; the others turn some tiles by a share of what is left.
        bool still = frame % 5 == 0;
        for (std::size_t i = 0; i < tiles.size() && !still; ++i)
            if ((frame + static_cast<int>(i)) % 3 != 0) {
                float& angle = tiles[i]->Transform().localRotation;
                angle += (180.0f - angle) * 0.1f;
            }
        if (frame % 7 == 0) cover->Transform().anchoredPosition.x += 300;
        if (frame % 11 == 0) tiles[frame % tiles.size()]->GetGameObject().SetActive(frame % 2 == 0);
        Runner().RunFrames(1);
        bool changed = renderer.Render(Scenes(), target, background);
        if (still && frame % 7 != 0 && frame % 11 != 0) {
            EXPECT_FALSE(changed) << "an unchanged frame draws nothing";
        }
        drawn += changed ? 1 : 0;
        EXPECT_EQ(DifferentFromAWholeFrame(target), 0);
    }
    EXPECT_GT(drawn, 25);
}

}  // namespace

// A turned tile that moves or turns by less than the pixels it lands on change draws nothing
// (the software frame snaps its corners to whole pixels); a move across a pixel redraws it.
TEST_F(FrameReuse, AMoveThePixelGridSnapsAwayDrawsNothing) {
    engine::RectTransform& turned = tiles[2]->Transform();
    turned.localRotation = 33.0f;
    Runner().RunFrames(1);
    engine::SurfaceRenderTarget target(WIDTH, HEIGHT);
    engine::CanvasRenderer renderer;
    ASSERT_TRUE(renderer.Render(Scenes(), target, background));
    struct Step {
        const char* what;
        float move;
        float turn;
        bool drawn;
    };
    const Step steps[] = {{"a hair to the right", 0.001f, 0.0f, false},
                          {"a hair of a turn", 0.0f, 0.0001f, false},
                          {"a pixel and more to the right", 9.0f, 0.0f, true},
                          {"a visible turn", 0.0f, 5.0f, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        turned.anchoredPosition.x += step.move;
        turned.localRotation += step.turn;
        Runner().RunFrames(1);
        EXPECT_EQ(renderer.Render(Scenes(), target, background), step.drawn);
        EXPECT_EQ(DifferentFromAWholeFrame(target), 0);
    }
}

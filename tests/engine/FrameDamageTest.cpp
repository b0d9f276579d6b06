/*
 * Checks that a renderer which redraws only what changed ends up with the same pixels as one that
 * draws everything. The fixture builds a small scene; a test changes an object, runs a frame so
 * the change takes effect, and renders again with the same renderer and target, since a partial
 * picture builds on what both hold from the frame before. The result is compared pixel by pixel
 * with a reference. Targets that count their draws show, besides, which frames and which sprites
 * were skipped.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/Screen.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/render/Sprites.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Widgets;

// A quarter of 1920 x 1080 each way, so on a canvas 1920 units wide four units make a pixel: a
// tile 128 units wide covers 32 pixels.
constexpr int WIDTH = 480;
constexpr int HEIGHT = 270;

// A small table: a skin, a half-transparent panel with a label, a turned tile and a row of tiles.
class FrameDamage : public testsupport::EngineFixture {
protected:
    FrameDamage() {
        engine::Screen::SetSize(WIDTH, HEIGHT);
        GameObject* canvas = Widgets::MakeCanvas("Canvas");
        Widgets::MakeImage(canvas, "Skin", "Table_2", {0, 0})->Transform().Stretch();
        panel = Widgets::MakePanel(canvas, "Panel", Color::Bytes(0, 0, 0, 120), {700, 200});
        panel->Transform().anchoredPosition = {-500, 300};
        label = Widgets::MakeText(&panel->GetGameObject(), "Label", "Seat one", 60, {680, 120});
        turned = Widgets::MakeImage(canvas, "Turned", engine::DrawnSprites::TileName(2, 1, 2), {128, 256});
        turned->Transform().anchoredPosition = {600, -200};
        turned->Transform().localRotation = 30;
        for (int i = 0; i < 4; ++i) {
            tiles[i] = Widgets::MakeImage(canvas, "Tile", engine::DrawnSprites::TileName(1, i, 6), {128, 256});
            // The positions run -300, -150, 0, 150. With tiles 128 wide that leaves 22 units
            // between neighbours, so one can move or vanish without the next one being touched.
            tiles[i]->Transform().anchoredPosition = {-300.0f + 150.0f * i, -150.0f};
        }
        Runner().RunFrames(1);
    }
    // The screen size is set through a static call and would outlive the fixture, so the tests
    // that follow get the full size back.
    ~FrameDamage() override { engine::Screen::SetSize(1920, 1080); }

    // The pixels a fresh renderer draws for the scene as it is now.
    std::unique_ptr<engine::SurfaceRenderTarget> WholeFrame() {
        auto target = std::make_unique<engine::SurfaceRenderTarget>(WIDTH, HEIGHT);
        // The renderer is a temporary with no earlier frame to compare with, so it must draw
        // everything. It draws on a target of its own, which leaves the one under test untouched.
        engine::CanvasRenderer().Render(Scenes(), *target, background);
        return target;
    }

    // Counts unequal pixels by exact comparison, without tolerance, so 0 means the pictures are
    // the same. Both targets must be at least WIDTH x HEIGHT.
    static int DifferentPixels(const engine::SurfaceRenderTarget& a, const engine::SurfaceRenderTarget& b) {
        int different = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x) different += a.PixelAt(x, y) == b.PixelAt(x, y) ? 0 : 1;
        return different;
    }

public:
    // The scene's objects, changed by the cases.
    Color background = Color::Bytes(16, 40, 28);
    // These are public because the cases change them through a FrameDamage&: a test class derives
    // from the fixture, and protected access would reach them only through an object of the test
    // class itself.
    engine::Image* panel = nullptr;
    engine::Text* label = nullptr;
    engine::Image* turned = nullptr;
    engine::Image* tiles[4] = {};
};

TEST_F(FrameDamage, AnUnchangedFrameDrawsNothingAndAChangedObjectIsRedrawnAsAWholeFrameWouldDrawIt) {
    struct Change {
        std::string what;
        std::function<void(FrameDamage&)> apply;
    };
    // The changes pile up: each one is applied to the scene as the earlier ones left it, so their
    // order matters and a later case also runs over a faded panel or a missing tile.
    const Change changes[] = {
        {"a tile moves", [](FrameDamage& f) { f.tiles[1]->Transform().anchoredPosition += glm::vec2(37, 21); }},
        {"a tile is recoloured", [](FrameDamage& f) { f.tiles[2]->color = Color::Bytes(255, 120, 120); }},
        {"a tile shows another face", [](FrameDamage& f) { f.tiles[0]->sprite = engine::Sprites::Get("TileBack_1"); }},
        {"a turned tile turns on", [](FrameDamage& f) { f.turned->Transform().localRotation += 25; }},
        {"a label changes", [](FrameDamage& f) { f.label->SetText("Seat two <b>now</b>"); }},
        {"a panel fades", [](FrameDamage& f) {
             f.panel->GetGameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.4f;
         }},
        {"a tile is hidden", [](FrameDamage& f) { f.tiles[3]->GetGameObject().SetActive(false); }},
        {"a tile is added on top", [](FrameDamage&) {
             // The lambda captures nothing, so it looks the canvas up by name. The new image
             // becomes a child of the canvas after the others, which puts it on top.
             auto* added = Widgets::MakeImage(GameObject::Find("Canvas"), "Added", "Tile_2_44", {128, 256});
             added->Transform().anchoredPosition = {-150, -100};
         }},
    };
    // One target and one renderer serve the whole loop. A fresh one of either would force a whole
    // frame and leave nothing partial to test.
    auto target = std::make_unique<engine::SurfaceRenderTarget>(WIDTH, HEIGHT);
    engine::CanvasRenderer renderer;
    ASSERT_TRUE(renderer.Render(Scenes(), *target, background)) << "the first frame is drawn";
    EXPECT_EQ(DifferentPixels(*target, *WholeFrame()), 0);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Rendering before the change proves that the last case has settled, so the damage
        // measured below comes from this change alone.
        EXPECT_FALSE(renderer.Render(Scenes(), *target, background)) << "nothing changed";
        change.apply(*this);
        Runner().RunFrames(1);
        ASSERT_TRUE(renderer.Render(Scenes(), *target, background)) << "the change is drawn";
        long long redrawn = 0;
        // Adds up the rectangles redrawn by the last render. The sum must stay below 480 * 270 =
        // 129600 pixels, or the partial frame would save nothing.
        for (const auto& rect : renderer.LastDamage()) redrawn += rect.Area();
        EXPECT_LT(redrawn, static_cast<long long>(WIDTH) * HEIGHT) << "only the changed part is redrawn";
        // A pixel that changed outside the damage would still show the old picture in the target
        // and be counted here.
        EXPECT_EQ(DifferentPixels(*target, *WholeFrame()), 0) << "the partial frame equals a whole one";
    }
}

// Works through the engine's own loop instead of calling the renderer, with a target that only
// counts: whole frames and partial frames are counted apart.
TEST_F(FrameDamage, TheRenderSystemDrawsAfterAnUnchangedFrameOnlyWhatChanged) {
    auto target = std::make_shared<engine::NullRenderTarget>(glm::ivec2(WIDTH, HEIGHT));
    // A partial frame paints over the previous picture, so the target has to report that it keeps
    // one.
    target->keepsFrame = true;
    auto* render = Engine().GetSystem<engine::RenderSystem>();
    render->SetTarget(target);
    Runner().RunFrames(1);
    EXPECT_TRUE(render->LastFrameDrew());
    EXPECT_EQ(target->frames, 1);
    Runner().RunFrames(3);
    EXPECT_FALSE(render->LastFrameDrew()) << "an unchanged frame presents nothing";
    // Four frames have run by now, but only the first reached the target.
    EXPECT_EQ(target->frames, 1);
    EXPECT_EQ(target->partialFrames, 0);

    // Ten units are 2.5 pixels at this size, enough for the move to show.
    tiles[1]->Transform().anchoredPosition.x += 10;
    Runner().RunFrames(1);
    EXPECT_TRUE(render->LastFrameDrew());
    EXPECT_EQ(target->frames, 1);
    EXPECT_EQ(target->partialFrames, 1) << "the moved tile is redrawn in part of the frame";
    EXPECT_GT(target->triangles, 0);

    render->Invalidate();
    Runner().RunFrames(1);
    // Nothing in the scene changed since the partial frame, so the second whole frame comes from
    // the invalidation alone.
    EXPECT_EQ(target->frames, 2) << "an invalidated frame is drawn whole, unchanged or not";
    render->SetTarget(nullptr);
}

// Passes every draw to a surface; `tells` says whether it passes on what the surface knows of the
// pixels a quad paints opaquely, which lets the renderer leave out what such quads hide.
class CountingTarget final : public engine::RenderTarget {
public:
    CountingTarget(bool tells) : tells(tells) {}
    glm::ivec2 PixelSize() const override { return surface.PixelSize(); }
    void BeginFrame(const Color& color) override { surface.BeginFrame(color); }
    void SetClip(const std::optional<engine::PixelRect>& clip) override { surface.SetClip(clip); }
    void DrawTriangles(const engine::SpriteHandle& sprite, std::span<const engine::Vertex> vertices,
                       std::span<const int> indices) override {
        // Counted before it is passed on, for triangles and quads alike, so the map holds what the
        // renderer asked for.
        Count(sprite);
        surface.DrawTriangles(sprite, vertices, indices);
    }
    void DrawQuad(const engine::SpriteHandle& sprite, std::span<const engine::Vertex, 4> corners) override {
        Count(sprite);
        surface.DrawQuad(sprite, corners);
    }
    void EndFrame() override { surface.EndFrame(); }
    bool KeepsFrame() const override { return surface.KeepsFrame(); }
    void ClearRect(const engine::PixelRect& rect, const Color& color) override { surface.ClearRect(rect, color); }
    void EndFrame(std::span<const engine::PixelRect> damaged) override { surface.EndFrame(damaged); }
    std::optional<engine::PixelRect> OpaqueArea(const engine::SpriteHandle& sprite,
                                                std::span<const engine::Vertex, 4> corners) override {
        // Without an answer the renderer cannot know that a quad hides anything and draws all that
        // lies below it, which makes this target the reference.
        return tells ? surface.OpaqueArea(sprite, corners) : std::nullopt;
    }

    engine::SurfaceRenderTarget surface{WIDTH, HEIGHT};
    bool tells;
    // Draws by sprite name.
    std::map<std::string, int> draws;

private:
    // A handle may be null, so its name is asked for only when there is one.
    void Count(const engine::SpriteHandle& sprite) { ++draws[sprite ? sprite->Name() : ""]; }
};

TEST_F(FrameDamage, WhatAnOpaquePanelHidesIsNotDrawnNorRedrawnAndTheFrameIsTheSame) {
    // A dimmed menu under an opaque tinted panel that hides the turned tile whole.
    GameObject* canvas = GameObject::Find("Canvas");
    Widgets::MakePanel(canvas, "Dim", Color::Bytes(0, 0, 0, 190));
    // The tile is 128 x 256 with a diagonal of about 286 units, so at whatever angle it fits
    // inside this panel of 560 x 560 around the same point.
    auto* cover = Widgets::MakePanel(canvas, "Cover", Color::Bytes(30, 74, 56), {560, 560});
    cover->Transform().anchoredPosition = turned->Transform().anchoredPosition;
    Widgets::MakeText(&cover->GetGameObject(), "Title", "Tables", 60, {400, 100});
    Runner().RunFrames(1);

    CountingTarget hiding(true), drawingAll(false);
    // Each renderer stays with its own target, since it judges the next frame by what it drew
    // there before.
    engine::CanvasRenderer renderer, reference;
    ASSERT_TRUE(renderer.Render(Scenes(), hiding, background));
    ASSERT_TRUE(reference.Render(Scenes(), drawingAll, background));
    EXPECT_EQ(DifferentPixels(hiding.surface, drawingAll.surface), 0);
    const std::string hidden = turned->sprite->Name();
    // The counts belong to one frame only because each target has been rendered to once so far. A
    // sprite never drawn has no entry, and the lookup then gives 0.
    EXPECT_EQ(hiding.draws[hidden], 0) << "the turned tile is hidden whole";
    EXPECT_EQ(drawingAll.draws[hidden], 1);

    // The panel's colour is its sprite's times the tint, as SDL's colour modulation makes it.
    engine::Color32 inside = hiding.surface.PixelAt(WIDTH * 3 / 4 + 20, HEIGHT * 3 / 4 + 30);
    // The point is (360 + 20, 202 + 30) = (380, 232), with 270 * 3 / 4 rounded down. The panel
    // spans 140 pixels around (390, 185), so the point lies inside it.
    EXPECT_EQ(inside, (engine::Color32{30, 74, 56, 255}));

    // A partial frame over the panel leaves out the same.
    tiles[3]->Transform().anchoredPosition.x += 40;
    Runner().RunFrames(1);
    ASSERT_TRUE(renderer.Render(Scenes(), hiding, background));
    ASSERT_TRUE(reference.Render(Scenes(), drawingAll, background));
    EXPECT_EQ(DifferentPixels(hiding.surface, drawingAll.surface), 0);
    EXPECT_EQ(DifferentPixels(hiding.surface, *WholeFrame()), 0);

    // A change wholly under the panel shows nowhere, so nothing is drawn; once the panel moves
    // off it, the frame is again what drawing everything makes.
    turned->Transform().localRotation += 25;
    Runner().RunFrames(1);
    // Only this renderer runs here. The reference sees the turn and the panel's move together in
    // its next render.
    EXPECT_FALSE(renderer.Render(Scenes(), hiding, background)) << "the tile turned under the panel";
    // From 600 to -300: the panel now ends at -20, clear of the tile around 600. The uncovered
    // area must show the new angle, although the turn itself drew nothing.
    cover->Transform().anchoredPosition.x -= 900;
    Runner().RunFrames(1);
    ASSERT_TRUE(renderer.Render(Scenes(), hiding, background));
    ASSERT_TRUE(reference.Render(Scenes(), drawingAll, background));
    EXPECT_EQ(DifferentPixels(hiding.surface, drawingAll.surface), 0);
}

}  // namespace

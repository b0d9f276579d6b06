/*
 * Draws a scene with many kinds of widget, captures it into a surface, saves it as a PNG and tests
 * single pixels. BuildScene has to run first, because it fills the widget pointers that the test
 * reads. Sample points are given as fractions of a widget's own rectangle and converted through
 * its transform to canvas and then pixel coordinates, so they follow the layout and any rotation.
 * Colours are compared by thresholds or by the nearer of two references, not for equality.
 */
#include "tests/support/EngineFixture.h"

#include "engine/ui/Button.h"
#include "engine/render/CanvasGroup.h"
#include "engine/ui/DrawnSprites.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/render/Sprites.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

using engine::Color;
using engine::GameObject;
using engine::Widgets;

class WidgetScreenshot : public testsupport::EngineFixture {
protected:
    static std::filesystem::path Folder() { return std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots"; }

    // Every widget kind on one canvas.
    void BuildScene() {
        GameObject* canvas = Widgets::MakeCanvas("Canvas");
        Widgets::MakeImage(canvas, "Table", "Table_1", {0, 0})->Transform().Stretch();
        auto* panel = Widgets::MakePanel(canvas, "Panel", Color::Bytes(250, 250, 250, 230), {860, 980});
        panel->Transform().anchoredPosition = {-480, 0};
        // The panel's own object carries the layout group, so the widgets created under it are
        // stacked by the group and need no positions.
        GameObject* column = &panel->GetGameObject();
        auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
        layout->padding = {30, 30, 30, 30};
        layout->spacing = 18;
        layout->childForceExpandHeight = false;
        // With height control and expansion both off, each child keeps the height it was created
        // with.
        layout->childControlHeight = false;
        title = Widgets::MakeText(column, "Title", "Widgets <size=30>and</size> <sprite=0> тексты", 52, {800, 70},
                                  Color::Bytes(20, 20, 20));
        title->enableGradient = true;
        title->gradient = {Color::Bytes(200, 40, 40), Color::Bytes(40, 40, 200), Color::Black(), Color::Black()};
        button = Widgets::MakeButton(column, "Button", "Press me", {800, 90});
        toggle = Widgets::MakeToggle(column, "Toggle", "Remember me", {800, 60}, true);
        slider = Widgets::MakeSlider(column, "Slider", {800, 50}, 0, 10, 7);
        dropdown = Widgets::MakeDropdown(column, "Dropdown", {"One", "Two", "Three"}, {800, 80});
        input = Widgets::MakeInputField(column, "Input", "Your name", {800, 80});
        password = Widgets::MakeInputField(column, "Password", "Password", {800, 80});
        password->contentType = engine::InputField::ContentType::Password;
        password->SetText("secret");
        scroll = Widgets::MakeScrollView(column, "Scroll", {800, 300});
        // Eight rows of 70 need at least 560 units in a view 300 high, so some rows must overflow.
        // Without that overflow the clipping check would prove nothing.
        for (int i = 0; i < 8; ++i)
            Widgets::MakeButton(&scroll->content->Transform().GetGameObject(), "Row " + std::to_string(i),
                                "Row " + std::to_string(i), {700, 70});

        GameObject* tiles = GameObject::Create("Tiles", canvas);
        tiles->Transform().Place({0.5f, 0.5f}, {900, 600}, {450, 100});
        auto* grid = tiles->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {128, 256};
        grid->spacing = {20, 20};
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
        // Six columns of 128 with five gaps of 20 take 868 units, which fits the 900 wide area and
        // puts the six numbered tiles in one row.
        grid->constraintCount = 6;
        for (int v = 0; v <= 5; ++v)
            tile[v] = Widgets::MakeImage(tiles, "Tile " + std::to_string(v), engine::DrawnSprites::TileName(1, 6, v),
                                         {128, 256});
        Widgets::MakeImage(tiles, "Back", "TileBack_1", {128, 256});
        Widgets::MakeImage(tiles, "Gift", "Gift_1", {128, 128});
        auto* fill = Widgets::MakeImage(tiles, "Radial", "Circle", {128, 128}, Color::Bytes(250, 200, 40));
        fill->type = engine::Image::Type::Filled;
        fill->fillMethod = engine::Image::FillMethod::Radial360;
        fill->fillAmount = 0.7f;
        auto* faded = Widgets::MakeImage(tiles, "Faded", "Tile_2_33", {128, 256});
        faded->GetGameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
        // This tile hangs directly on the canvas, outside the grid, so its position and quarter
        // turn are its own. It checks that pips are still found on a rotated image.
        auto* turned = Widgets::MakeImage(canvas, "Turned", "Tile_2_12", {128, 256});
        turned->Transform().anchoredPosition = {700, -380};
        turned->Transform().localRotation = 90;
    }

    // These pointers are null until BuildScene sets them.
    engine::Text* title = nullptr;
    engine::Button* button = nullptr;
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::Dropdown* dropdown = nullptr;
    engine::InputField* input = nullptr;
    engine::InputField* password = nullptr;
    engine::ScrollRect* scroll = nullptr;
    engine::Image* tile[6] = {};
};

// The pixel under a point of an object's rectangle given as fractions of it (0,0 lower-left).
engine::Color32 PixelOf(const engine::SurfaceRenderTarget& shot, const GameObject& o, glm::vec2 fraction) {
    const auto& t = o.Transform();
    engine::Rect r = t.GetRect();
    // The fraction becomes a point in the local rectangle, then a canvas point, then a pixel.
    // Fractions outside 0..1 are allowed and reach just beyond the object: y = -0.02 on a height
    // of 300 is 6 units below it.
    glm::vec2 pixel = engine::Screen::CanvasToPixel(t.TransformPoint(r.min + r.Size() * fraction));
    return shot.PixelAt(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
}

// Sums the differences of red, green and blue; alpha is left out.
int Distance(engine::Color32 a, engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Whether a pixel is nearer the pip colour than the face colour of a tile set.
bool IsPip(engine::Color32 c, int set) {
    // Choosing the nearer reference tolerates blended or shaded pixels that match neither colour
    // exactly. A tie counts as face.
    auto pip = engine::Color32::From(engine::DrawnSprites::TilePipColor(set));
    auto face = engine::Color32::From(engine::DrawnSprites::TileFaceColor(set));
    return Distance(c, pip) < Distance(c, face);
}

// Checks every pip place of tile up|down drawn by `image`: pips where the tile has them, face
// elsewhere (also when the tile is turned).
void ExpectPips(const engine::SurfaceRenderTarget& shot, const engine::Image& image, int set, int up, int down) {
    // Half 0 is the upper half and shows `up`; half 1 is the lower and shows `down`.
    for (int half = 0; half < 2; ++half) {
        auto used = engine::DrawnSprites::PipLayout(half == 0 ? up : down);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) {
                // The nine places lie at 0.25, 0.5 and 0.75 on both axes. These floats are exact,
                // so the search below can compare with ==. For example, place {0.25, 0.25} of the
                // upper half is sampled at fraction {0.27, 0.865}, and the same place of the lower
                // half at {0.27, 0.365}.
                glm::vec2 at{0.25f + 0.25f * col, 0.25f + 0.25f * row};
                bool pip = std::find(used.begin(), used.end(), at) != used.end();
                // Sprite fractions from its upper-left corner to rectangle fractions from the lower-left,
                // a little off the pip's highlight.
                glm::vec2 fraction{at.x + 0.02f, 1.0f - (half + at.y) / 2.0f - 0.01f};
                EXPECT_EQ(IsPip(PixelOf(shot, image.GetGameObject(), fraction), set), pip)
                    << "tile " << up << "|" << down << " half " << half << " place " << col << "," << row;
            }
    }
}

TEST_F(WidgetScreenshot, EveryWidgetKindIsDrawnWhereItBelongs) {
    BuildScene();
    Runner().RunFrames(2);
    auto shot = engine::Screenshot::Capture(Engine());
    // The picture is written before the pixel checks, so it is there to look at when one of them
    // fails.
    ASSERT_TRUE(shot->SavePng(Folder() / "widgets.png"));

    // Index v holds tile 6|v of set 1, so the upper half always has six pips and the lower half
    // runs from none to five.
    for (int v = 0; v <= 5; ++v) ExpectPips(*shot, *tile[v], 1, 6, v);
    ExpectPips(*shot, *GameObject::Find("Turned")->GetComponent<engine::Image>(), 2, 1, 2);

    // The sample is taken near the left end, away from the middle of the button.
    engine::Color32 buttonColor = PixelOf(*shot, button->GetGameObject(), {0.1f, 0.5f});
    EXPECT_GT(buttonColor.r, 200);
    EXPECT_LT(buttonColor.b, 120) << "the orange button";
    // The slider at 7 of 10: filled (blue) before 70 %, the dark track after.
    auto* sliderTrack = slider->fillRect->Parent();
    // The value 7 on a range of 0 to 10 fills 0.7 of the track, so 0.5 falls in the filled part
    // and 0.9 beyond it.
    EXPECT_GT(PixelOf(*shot, *sliderTrack, {0.5f, 0.5f}).b, 200);
    EXPECT_LT(PixelOf(*shot, *sliderTrack, {0.9f, 0.5f}).b, 100);
    // The check mark of the toggle that is on.
    engine::Color32 check = PixelOf(*shot, toggle->graphic->GetGameObject(), {0.4f, 0.25f});
    EXPECT_GT(check.g, check.r + 40) << "the green check mark";
    // A half-transparent tile lets the table through: darker than an opaque face.
    engine::Color32 faded = PixelOf(*shot, *GameObject::Find("Faded"), {0.5f, 0.02f});
    // The point is the centre of the lower half of tile 6|0, which has no pips, so it shows plain
    // face colour. The margin of 150 is spread over three channels, about 50 each.
    engine::Color32 opaque = PixelOf(*shot, tile[0]->GetGameObject(), {0.5f, 0.25f});
    EXPECT_LT(faded.r + faded.g + faded.b + 150, opaque.r + opaque.g + opaque.b);
    // The scroll view clips its rows: just below it is the panel, not a row's orange.
    engine::Color32 below = PixelOf(*shot, scroll->GetGameObject(), {0.5f, -0.02f});
    EXPECT_GT(below.b, 200) << "the light panel below the view";
    // The password is shown masked: dark glyphs in the left part of the field, none at its end.
    int dark = 0;
    // Samples the middle line from 3 % to 30 % of the width, every 4 units on a field 800 wide.
    // More than five dark hits are required, so one stray pixel is not enough.
    for (float x = 0.03f; x < 0.3f; x += 0.005f) dark += PixelOf(*shot, password->GetGameObject(), {x, 0.5f}).r < 100 ? 1 : 0;
    EXPECT_GT(dark, 5);
    EXPECT_EQ(password->textComponent->GetText(), "******");
}

}  // namespace

#include "tests/support/EngineFixture.h"

#include "engine/Button.h"
#include "engine/CanvasGroup.h"
#include "engine/DrawnSprites.h"
#include "engine/Dropdown.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/LayoutGroup.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/Sprites.h"
#include "engine/Toggle.h"
#include "engine/Widgets.h"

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
        GameObject* column = &panel->GetGameObject();
        auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
        layout->padding = {30, 30, 30, 30};
        layout->spacing = 18;
        layout->childForceExpandHeight = false;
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
        for (int i = 0; i < 8; ++i)
            Widgets::MakeButton(&scroll->content->Transform().GetGameObject(), "Row " + std::to_string(i),
                                "Row " + std::to_string(i), {700, 70});

        GameObject* tiles = GameObject::Create("Tiles", canvas);
        tiles->Transform().Place({0.5f, 0.5f}, {900, 600}, {450, 100});
        auto* grid = tiles->AddComponent<engine::GridLayoutGroup>();
        grid->cellSize = {128, 256};
        grid->spacing = {20, 20};
        grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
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
        auto* turned = Widgets::MakeImage(canvas, "Turned", "Tile_2_12", {128, 256});
        turned->Transform().anchoredPosition = {700, -380};
        turned->Transform().localRotation = 90;
    }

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

TEST_F(WidgetScreenshot, EveryWidgetKindIsDrawn) {
    BuildScene();
    Runner().RunFrames(2);
    auto shot = engine::Screenshot::Capture(Engine());
    ASSERT_TRUE(shot->SavePng(Folder() / "widgets.png"));
}

}  // namespace

/*
 * Draws the loading overlay above an all-red scene and reads pixels back from captured pictures to
 * tell whether it covers the scene and shows its controls. The fixture builds both for each test;
 * a test then shows or hides the overlay, runs a frame so the change takes effect, and only then
 * captures. The pictures are also saved as PNG files under the build folder, for looking at by
 * eye.
 */
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "engine/input/SimulatedInput.h"
#include "engine/ui/Widgets.h"
#include "foundation/container/ContainerManager.h"
#include "tests/support/EngineFixture.h"

#include <filesystem>

namespace {

using engine::Color32;
using engine::GameObject;
using Tessary::Application::LoadingType;
using Tessary::Application::SceneLoadingView;

class SceneLoadingScreenshot : public testsupport::EngineFixture {
protected:
    SceneLoadingScreenshot() {
        // A scene whose every pixel is pure red, so anything of it showing through is seen.
        GameObject* canvas = engine::Widgets::MakeCanvas("Scene");
        engine::Widgets::MakeImage(canvas, "Red", "", {0, 0}, engine::Color::Red())->Transform().Stretch();
        overlay = SceneLoadingView::Create();
        GameObject::DontDestroyOnLoad(&overlay->GetGameObject());
    }
    ~SceneLoadingScreenshot() override { Container::ContainerManager::Clear(); }

    static std::filesystem::path Folder() { return std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots"; }
    static bool IsRed(Color32 c) { return c.r > 250 && c.g < 5 && c.b < 5; }
    // Samples a grid over the whole picture; counts the pure red samples.
    static int RedSamples(const engine::SurfaceRenderTarget& shot) {
        int red = 0;
        glm::ivec2 size = shot.PixelSize();
        // The steps give about 24 rows by 32 columns whatever the size: 1920x1080 steps by 60 and
        // 45 pixels, which makes 768 samples. The picture must be at least 32 pixels wide and 24
        // high, or a step becomes 0 and the loop does not end.
        for (int y = 2; y < size.y; y += size.y / 24)
            for (int x = 2; x < size.x; x += size.x / 32) red += IsRed(shot.PixelAt(x, y)) ? 1 : 0;
        return red;
    }

    SceneLoadingView* overlay;
};

TEST_F(SceneLoadingScreenshot, TheOverlayCoversTheWholeScreenAtEverySize) {
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1280, 960), glm::ivec2(800, 1280)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetSize(size.x, size.y);
        overlay->Show(LoadingType::Default);
        Runner().Step();
        auto shot = engine::Screenshot::Capture(Engine());
        ASSERT_EQ(shot->PixelSize(), size);
        shot->SavePng(Folder() / ("loading-overlay-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"));
        EXPECT_EQ(RedSamples(*shot), 0) << "nothing of the scene shows through";
        overlay->Hide();
        Runner().Step();
        // The grid takes 768 samples at the first two sizes and 800 at the third, so more than 700
        // means nearly the whole picture is red again.
        EXPECT_GT(RedSamples(*engine::Screenshot::Capture(Engine())), 700) << "hidden, the scene is seen";
    }
}

TEST_F(SceneLoadingScreenshot, TheGameSceneModeShowsTheExitButtonAndDots) {
    overlay->Show(LoadingType::GameScene);
    Runner().Step();
    auto shot = engine::Screenshot::Capture(Engine());
    shot->SavePng(Folder() / "loading-overlay-game.png");
    // Centres come in canvas coordinates and have to be converted to picture pixels before a pixel
    // is read.
    auto pixelAt = [&](const GameObject& o) {
        glm::vec2 p = engine::Screen::CanvasToPixel(engine::SimulatedInput::CenterOf(o));
        return shot->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y) + 20);
    };
    // The green bound tells the button from the red scene behind it, and the blue bound tells it
    // from white.
    Color32 button = pixelAt(*overlay->buttons->FindChild("ExitButton"));
    EXPECT_GT(button.r, 200);
    EXPECT_GT(button.g, 150);
    EXPECT_LT(button.b, 120) << "the orange exit button";
    GameObject* dot = overlay->dots->Child(1);
    glm::vec2 d = engine::Screen::CanvasToPixel(engine::SimulatedInput::CenterOf(*dot));
    Color32 dotPixel = shot->PixelAt(static_cast<int>(d.x), static_cast<int>(d.y));
    // The sum can reach 765, so passing 700 needs at least 191 in each channel, which rules out a
    // strongly coloured pixel.
    EXPECT_GT(dotPixel.r + dotPixel.g + dotPixel.b, 700) << "a white waiting dot";
}

}  // namespace

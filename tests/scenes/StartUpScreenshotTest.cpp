#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "foundation/container/ContainerManager.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace {

using Tessary::Application::SceneLoadingView;

class StartUpScreenshot : public testsupport::EngineFixture {
protected:
    ~StartUpScreenshot() override { Container::ContainerManager::Clear(); }
    testsupport::TempDataFolder data;
};

// The first frame of the program: the start-up scene behind the loading overlay, which must
// cover the whole screen at every window shape.
TEST_F(StartUpScreenshot, TheLoadingOverlayCoversTheStartUpScene) {
    scenes::RegisterScenes(Scenes());
    Scenes().LoadScene("ApplicationInstaller");
    Runner().Step();
    ASSERT_TRUE(Container::ContainerManager::Contains<SceneLoadingView>());
    auto overlay = Container::ContainerManager::Get<SceneLoadingView>();
    ASSERT_TRUE(overlay->GetGameObject().ActiveInHierarchy());
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetSize(size.x, size.y);
        auto shot = engine::Screenshot::Capture(Engine());
        auto folder = std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots";
        shot->SavePng(folder / ("start-up-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"));
        auto overlayRect = overlay->GetGameObject().Transform().WorldBounds();
        glm::vec2 canvas = engine::Screen::CanvasSize();
        EXPECT_LE(overlayRect.min.x, 0.5f);
        EXPECT_LE(overlayRect.min.y, 0.5f);
        EXPECT_GE(overlayRect.max.x, canvas.x - 0.5f);
        EXPECT_GE(overlayRect.max.y, canvas.y - 0.5f);
        // Without the overlay the start-up scene's own table shows: nearly every sample outside
        // the screens on top changes when the overlay goes.
        overlay->GetGameObject().SetActive(false);
        auto bare = engine::Screenshot::Capture(Engine());
        overlay->GetGameObject().SetActive(true);
        int samples = 0, changed = 0;
        for (int y = 4; y < size.y; y += size.y / 16)
            for (int x = 4; x < size.x; x += size.x / 16) {
                ++samples;
                changed += shot->PixelAt(x, y) == bare->PixelAt(x, y) ? 0 : 1;
            }
        EXPECT_GT(changed, samples * 6 / 10) << "the overlay is drawn over the whole screen";
    }
}

}  // namespace

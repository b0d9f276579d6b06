/*
 * Loads the server picker and the debug text in a running engine, measures their layout and saves
 * screenshots for people to look at. Each test drives the same path: load or install, set the
 * screen size, step the runner so that the change takes effect, then read world bounds or captured
 * pixels. Pictures are only written, not compared with stored ones; the checks rest on rectangles,
 * texts and pixel colours. The fixture registers the scenes first, since the tests load them by
 * name.
 */
#include "application/developer/DebugGUI.h"
#include "application/developer/DebugServer.h"
#include "application/localization/BuiltInTexts.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "engine/ui/Text.h"
#include "foundation/container/ContainerManager.h"
#include "scenes/DeveloperTools.h"
#include "scenes/SceneRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>

namespace {

using engine::GameObject;
using Tessary::Application::DebugGUI;

std::filesystem::path Folder() { return std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots"; }

std::string SizeName(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

class DeveloperTools : public testsupport::EngineFixture {
protected:
    DeveloperTools() { scenes::RegisterScenes(Scenes()); }
    // The container manager is static and outlives the fixture, so it is emptied for whatever runs
    // next in this process.
    ~DeveloperTools() override { Container::ContainerManager::Clear(); }

    testsupport::TempDataFolder data;
};

TEST_F(DeveloperTools, NoToolIsMadeUnlessAskedFor) {
    EXPECT_EQ(scenes::StartSceneName({}), scenes::kStartScene);
    // Asking for the picker changes which scene the program starts in; the other tools leave that
    // choice alone in these cases.
    EXPECT_EQ(scenes::StartSceneName({.serverPicker = true, .debugText = false, .tcpServerPort = {}}), "DebugServer");
    scenes::InstallDeveloperTools({});
    // Gives a tool one frame to appear, so the searches below do not pass merely because they came
    // too early.
    Runner().Step();
    EXPECT_EQ(GameObject::Find("DebugGUI"), nullptr);
    EXPECT_EQ(GameObject::Find("TCPTestServer"), nullptr);
}

struct PickerCase {
    const char* language;
    const char* title;
    const char* start;
};

// The picker as a developer meets it, in each language and window shape: every text inside its
// box, the rows apart from one another, the card on the screen.
TEST_F(DeveloperTools, ThePickerFitsItsTextsInEveryLanguageAndShape) {
    const PickerCase cases[] = {
        {"en", "Game server", "Start"},
        {"ru", "Игровой сервер", "Запустить"},
        {"uk", "Ігровий сервер", "Запустити"},
    };
    for (const auto& c : cases) {
        // Names the language in failure messages; the nested trace adds the screen width.
        SCOPED_TRACE(c.language);
        Tessary::Localization::BuiltInTexts::SetLanguage(c.language);
        Scenes().LoadScene("DebugServer");
        Runner().Step();
        Runner().Step();
        auto* card = GameObject::Find("Card");
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->FindChild("Title")->GetComponent<engine::Text>()->GetText(), c.title);
        EXPECT_EQ(GameObject::Find("StartButton")->FindChild("Text")->GetComponent<engine::Text>()->GetText(), c.start);
        for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1280, 960), glm::ivec2(800, 1280)}) {
            SCOPED_TRACE(size.x);
            engine::Screen::SetSize(size.x, size.y);
            Runner().Step();
            auto shot = engine::Screenshot::Capture(Engine());
            shot->SavePng(Folder() / ("debug-server-" + std::string(c.language) + "-" + SizeName(size) + ".png"));
            for (auto* text : card->GetComponentsInChildren<engine::Text>()) {
                auto rect = text->Transform().WorldBounds();
                // Axis 1 is height and axis 0 width; half a unit is allowed for rounding.
                EXPECT_LE(text->PreferredSize(1), rect.Height() + 0.5f) << text->GetGameObject().Name() << ": " << text->GetText();
                // Only the hint may take a second line.
                if (text->GetGameObject().Name() != "Hint") {
                    // A preferred width beyond the box means the text would wrap, even where its
                    // height still fits.
                    EXPECT_LE(text->PreferredSize(0), rect.Width() + 0.5f)
                        << text->GetGameObject().Name() << " wraps: " << text->GetText();
                }
            }
            auto screen = engine::Rect{{0, 0}, engine::Screen::CanvasSize()};
            auto cardRect = card->Transform().WorldBounds();
            // The intersection equals the card only when no part of the card lies outside the
            // screen.
            EXPECT_EQ(screen.Intersect(cardRect), cardRect) << "the card is on the screen";
            std::vector<engine::Rect> rows;
            for (const char* row : {"AddressRow", "PortRow", "TransportRow", "Hint", "StartButton", "TitleBand"})
                rows.push_back(card->FindChild(row)->Transform().WorldBounds());
            // Starting j after i compares each pair once and no row with itself: six rows make 15
            // pairs.
            for (std::size_t i = 0; i < rows.size(); ++i)
                for (std::size_t j = i + 1; j < rows.size(); ++j)
                    EXPECT_TRUE(rows[i].Intersect(rows[j]).Empty()) << i << " overlaps " << j;
        }
        // Puts the size back so that the next language loads its scene at 1920x1080, like the
        // first.
        engine::Screen::SetSize(1920, 1080);
    }
}

// The debug text draws over everything, the loading overlay included, in its strip at the top.
TEST_F(DeveloperTools, TheDebugTextIsDrawnOnTopInAStripAtTheTopOfTheScreen) {
    Scenes().LoadScene("DebugServer");
    auto* overlay = Tessary::Application::SceneLoadingView::Create();
    GameObject::DontDestroyOnLoad(&overlay->GetGameObject());
    overlay->Show(Tessary::Application::LoadingType::Default);
    scenes::InstallDeveloperTools({.serverPicker = false, .debugText = true, .tcpServerPort = {}});
    // Appended to text that already reads "log: ", as the label check below shows; the wide
    // letters give plenty of pixels to count.
    DebugGUI::DebugGUIText() += "WWWWWWWWWWWWWWWWWWWW";
    for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(800, 1280)}) {
        SCOPED_TRACE(size.x);
        engine::Screen::SetSize(size.x, size.y);
        Runner().Step();
        auto* gui = GameObject::Find("DebugGUI")->GetComponent<DebugGUI>();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(gui->Label(), nullptr);
        EXPECT_EQ(gui->Label()->GetText(), "log: WWWWWWWWWWWWWWWWWWWW");
        auto shot = engine::Screenshot::Capture(Engine());
        shot->SavePng(Folder() / ("debug-text-" + SizeName(size) + ".png"));
        // Two percent of the height, rounded down by integer division: 1080 gives 21 pixels and
        // 1280 gives 25.
        int strip = size.y * 2 / 100;
        auto rect = gui->Label()->Transform().WorldBounds();
        // Canvas y grows upwards and pixel y downwards, so the upper left corner pairs min.x with
        // max.y and should land on pixel (0, 0).
        glm::vec2 top = engine::Screen::CanvasToPixel({rect.min.x, rect.max.y});
        glm::vec2 bottom = engine::Screen::CanvasToPixel({rect.max.x, rect.min.y});
        EXPECT_NEAR(top.x, 0, 0.5);
        EXPECT_NEAR(top.y, 0, 0.5);
        EXPECT_NEAR(bottom.x, size.x, 0.5);
        EXPECT_NEAR(bottom.y, strip, 0.5);
        int textPixels = 0;
        for (int y = 0; y < strip; ++y)
            for (int x = 0; x < size.x / 3; ++x) {
                auto p = shot->PixelAt(x, y);
                // Counts pale yellowish pixels: red and green above 200, blue from 171 to 234.
                // Pure white, with blue at 255, is left out. Only the left third of the strip is
                // searched, 640 columns at a width of 1920.
                textPixels += p.r > 200 && p.g > 200 && p.b > 170 && p.b < 235 ? 1 : 0;
            }
        EXPECT_GT(textPixels, 40) << "the pale text shows over the overlay";
    }
}

}  // namespace

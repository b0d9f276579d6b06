/*
 * Runs the real client against the test server, brings up the loading overlay, the connection-lost
 * screen and the forced-update screen, and checks both what their labels say and that they are
 * visibly drawn in a captured frame. A stored language must be in place before the client starts,
 * and a frame has to run between showing a screen and capturing it. Labels are found by object
 * name, and their glyphs are measured as a share of differing pixels. Before the texts load, the
 * expected wording comes from the built-in table; afterwards it comes from the localization
 * manager.
 */
#include "tests/e2e/StartUpFixture.h"

#include "application/localization/BuiltInTexts.h"
#include "application/localization/LocalizationManager.h"
#include "application/scenes/SceneLoadingView.h"
#include "engine/core/Screen.h"
#include "engine/runtime/Screenshot.h"
#include "engine/render/SurfaceRenderTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/storage/KeyValueStore.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

namespace {

using testsupport::StartUpFixture;

std::filesystem::path Folder() { return std::filesystem::path(DOMINOES_BINARY_DIR) / "screenshots"; }

// The share of pixels inside the text's rectangle that differ clearly from the rectangle's
// dominant colour: the drawn glyphs.
double InkShare(const engine::SurfaceRenderTarget& shot, const engine::Text& text) {
    // Takes the smallest and largest pixel position over all corners, so the result does not
    // depend on which corner comes first or which way the vertical axis runs.
    auto corners = text.Transform().GetWorldCorners();
    glm::vec2 lo = engine::Screen::CanvasToPixel(corners[0]), hi = lo;
    for (auto c : corners) {
        auto p = engine::Screen::CanvasToPixel(c);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::vector<engine::Color32> pixels;
    // Clamped to the image, so a label that is partly off screen is measured by its visible part
    // and no pixel outside is read.
    for (int y = std::max(0, int(lo.y)); y < std::min(shot.PixelSize().y, int(hi.y)); ++y)
        for (int x = std::max(0, int(lo.x)); x < std::min(shot.PixelSize().x, int(hi.x)); ++x)
            pixels.push_back(shot.PixelAt(x, y));
    // A label with no visible area counts as having no ink, which fails the callers' checks. It
    // also keeps front() and the division below off an empty list.
    if (pixels.empty()) return 0;
    // The first pixel stands for the background, so the label's rectangle has to begin on a spot
    // without a glyph.
    auto background = pixels.front();
    int ink = 0;
    // The three channel differences are added up. White on a grey of 200 gives 3 * 55 = 165 and
    // counts as ink; a difference of 30 in each channel gives 90 and does not.
    for (auto p : pixels) ink += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 120;
    return double(ink) / double(pixels.size());
}

// Returns the first match below root, or null. Names such as "Text" occur under many objects, so
// pass the narrowest root that holds the label.
engine::Text* TextNamed(engine::GameObject& root, const std::string& name) {
    for (auto* text : root.GetComponentsInChildren<engine::Text>(true))
        if (text->GetGameObject().Name() == name) return text;
    return nullptr;
}

class StartUpScreenshot : public StartUpFixture {};

TEST_F(StartUpScreenshot, TheStartUpSceneIsCoveredByTheLoadingOverlayWhileItRuns) {
    // Fixed before the start, because the pixel positions read below assume this size.
    engine::Screen::SetSize(1920, 1080);
    StartClient();
    Engine().Step(0.02);
    auto* overlay = Service<Tessary::Application::SceneLoadingView>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->ObjectToHide()->ActiveSelf());
    auto shot = engine::Screenshot::Capture(Engine());
    std::filesystem::create_directories(Folder());
    shot->SavePng(Folder() / "start-up.png");
    // The overlay's two logo tiles sit in the middle of the screen, over the background.
    auto centre = shot->PixelAt(960, 380);
    auto edge = shot->PixelAt(20, 20);
    EXPECT_NE(std::tuple(centre.r, centre.g, centre.b), std::tuple(edge.r, edge.g, edge.b));
}

TEST_F(StartUpScreenshot, TheConnectionLostScreenShowsItsTextsInTheChosenLanguage) {
    engine::Screen::SetSize(1920, 1080);
    // The key is "en" for whichever language is chosen; the value "ru" is the choice.
    platform::KeyValueStore::Current().SetString("en", "ru");
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }));
    auto* view = Service<Tessary::Application::ConnectionLostView>();
    // Shown by hand after the menu is reached, so that the texts are loaded and the manager
    // supplies the wording.
    view->Show();
    Engine().Step(0.02);
    auto shot = engine::Screenshot::Capture(Engine());
    shot->SavePng(Folder() / "connection-lost-ru.png");

    auto texts = Tessary::Localization::LocalizationManager::Registered();
    ASSERT_TRUE(texts);
    auto& screen = *view->ObjectToHide();
    for (auto [name, id] : {std::pair{"Title", "ID_CONNECTION_LOST_TITLE"}, {"Body", "ID_CONNECTION_LOST_BODY"}}) {
        auto* text = TextNamed(screen, name);
        ASSERT_NE(text, nullptr) << name;
        EXPECT_EQ(text->GetText(), texts->GetTranslate(id).value_or("?")) << name;
        // In UTF-8, 0xD0 is the first byte of about half the common Cyrillic letters and occurs in
        // no English text. This catches the case where both sides of the comparison above fell
        // back to English.
        EXPECT_NE(text->GetText().find("\xD0"), std::string::npos) << "Cyrillic text: " << text->GetText();
        EXPECT_GT(InkShare(*shot, *text), 0.01) << name << " is drawn";
    }
}

// ---- the start-up screens before the texts are loaded ----

enum class ShellScreenKind { ForcedUpdate, ConnectionLost };

// The language code also becomes part of the picture's file name and of the test's name.
struct EarlyScreenCase {
    const char* language;
    ShellScreenKind screen;
};

class EarlyScreenScreenshot : public StartUpFixture, public ::testing::WithParamInterface<EarlyScreenCase> {};

// Start-up stops on these screens before it loads the texts: they speak the stored language
// from the built-in table.
TEST_P(EarlyScreenScreenshot, SpeaksTheStoredLanguage) {
    const auto [language, screenKind] = GetParam();
    engine::Screen::SetSize(1920, 1080);
    platform::KeyValueStore::Current().SetString("en", language);
    const bool update = screenKind == ShellScreenKind::ForcedUpdate;
    if (update) {
        // A required version far above the client's makes start-up stop at the update screen.
        server.SetVersions("99.0.0", "99.0.0");
    } else {
        testserver::AccountFault refused;
        // With the guest call answered by a server error, start-up gets no account and ends on the
        // connection-lost screen. Like the versions, the fault must be set before the client
        // starts.
        refused.status = 500;
        accounts->SetFault(testserver::AccountService::GUEST_PATH, refused);
    }
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return update ? UpdateScreenShown() : ConnectionLostShown(); })) << server.RecordJson();
    Engine().Step(0.02);
    ASSERT_FALSE(Tessary::Localization::LocalizationManager::Registered()) << "before the texts are loaded";
    if (update) {
        // The language stored above is gone too, so the screen must have taken it before the store
        // was emptied. The texts are still expected in that language below.
        for (const char* key : {"en", "Account", "Settings"})
            EXPECT_FALSE(platform::KeyValueStore::Current().Has(key)) << key << ": the store keeps nothing";
    }

    auto shot = engine::Screenshot::Capture(Engine());
    std::filesystem::create_directories(Folder());
    shot->SavePng(Folder() / ((update ? "update-" : "connection-lost-start-up-") + std::string(language) + ".png"));

    // The ids are put together from this and an ending, for example ID_UPDATE_BUTTON or
    // ID_CONNECTION_LOST_QUIT for the label of the button.
    std::string prefix = update ? "ID_UPDATE_" : "ID_CONNECTION_LOST_";
    engine::GameObject& root = update ? *Service<Tessary::Application::UpdateCheckerView>()->ObjectToHide()
                                      : *Service<Tessary::Application::ConnectionLostView>()->ObjectToHide();
    for (auto [name, id] : {std::pair<std::string, std::string>{"Title", prefix + "TITLE"},
                            {"Body", prefix + "BODY"},
                            {"Text", prefix + (update ? "BUTTON" : "QUIT")}}) {
        auto* text = TextNamed(root, name);
        ASSERT_NE(text, nullptr) << name;
        // The language is passed explicitly, so the expected text does not depend on what the
        // client chose.
        auto expected = Tessary::Localization::BuiltInTexts::TranslateIn(id, language);
        ASSERT_TRUE(expected) << id;
        EXPECT_EQ(text->GetText(), *expected) << name;
        EXPECT_NE(text->GetText().find("\xD0"), std::string::npos) << "Cyrillic text: " << text->GetText();
        EXPECT_GT(InkShare(*shot, *text), 0.01) << name << " is drawn";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, EarlyScreenScreenshot,
                         ::testing::Values(EarlyScreenCase{"ru", ShellScreenKind::ForcedUpdate},
                                           EarlyScreenCase{"uk", ShellScreenKind::ForcedUpdate},
                                           EarlyScreenCase{"ru", ShellScreenKind::ConnectionLost},
                                           EarlyScreenCase{"uk", ShellScreenKind::ConnectionLost}),
                         [](const auto& info) {
                             // GoogleTest needs unique names of letters, digits and underscores;
                             // this gives, for instance, Update_ru and ConnectionLost_uk.
                             return std::string(info.param.screen == ShellScreenKind::ForcedUpdate ? "Update_"
                                                                                                   : "ConnectionLost_") +
                                    info.param.language;
                         });

TEST_F(StartUpScreenshot, ATextShownBeforeTheTextsLoadFollowsTheManagerOnceItIsRegistered) {
    platform::KeyValueStore::Current().SetString("en", "uk");
    StartClient();
    // One frame is enough to create the services but not to load the texts; the assertions below
    // hold the test to that.
    Engine().Step(0.02);
    auto* view = Service<Tessary::Application::ConnectionLostView>();
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(Tessary::Localization::LocalizationManager::Registered());
    view->Show();
    Engine().Step(0.02);
    auto* title = TextNamed(*view->ObjectToHide(), "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), Tessary::Localization::BuiltInTexts::TranslateIn("ID_CONNECTION_LOST_TITLE", "uk"));
    ASSERT_TRUE(RunUntil([] { return bool(Tessary::Localization::LocalizationManager::Registered()); }));
    auto texts = Tessary::Localization::LocalizationManager::Registered();
    // Changes to a language other than the stored one. A title that had kept its built-in
    // Ukrainian text would fail the comparison below.
    texts->ChangeLanguage("ru");
    EXPECT_EQ(title->GetText(), texts->GetTranslate("ID_CONNECTION_LOST_TITLE").value_or("?"));
}

// ---- the shell screens' buttons in every language at every window shape ----

TEST_F(StartUpScreenshot, TheShellScreensButtonsFitTheirLabelInEveryLanguage) {
    StartClient();
    ASSERT_TRUE(RunUntil([&] { return InMainMenu(); }));
    auto texts = Tessary::Localization::LocalizationManager::Registered();
    ASSERT_TRUE(texts);
    auto* lost = Service<Tessary::Application::ConnectionLostView>();
    auto* update = Service<Tessary::Application::UpdateCheckerView>();
    auto* overlay = Service<Tessary::Application::SceneLoadingView>();
    ASSERT_TRUE(lost && update && overlay);
    // Puts the three views behind one shape, since they differ in how they are shown and in the
    // name of their button. The name hides engine::Screen's short form here, so the calls below
    // spell it out.
    struct Screen {
        const char* name;
        std::function<void()> show;
        std::function<void()> hide;
        engine::GameObject* root;
        const char* button;
    };
    std::vector<Screen> screens{
        {"connection-lost", [&] { lost->Show(); }, [&] { lost->Hide(); }, lost->ObjectToHide(), "Button"},
        {"update", [&] { update->Show(); }, [&] { update->Hide(); }, update->ObjectToHide(), "Button"},
        {"matching", [&] { overlay->Show(Tessary::Application::LoadingType::GameScene); }, [&] { overlay->Hide(); },
         &overlay->GetGameObject(), "ExitButton"},
    };
    // Three languages, three screens and three sizes make 27 pictures.
    for (const char* language : {"en", "ru", "uk"}) {
        texts->ChangeLanguage(language);
        for (auto& screen : screens) {
            screen.show();
            // The shapes are 16:9, 4:3 and 20:9. The screen stays up while the size changes, so
            // its layout has to follow a resize.
            for (glm::ivec2 size : {glm::ivec2(1920, 1080), glm::ivec2(1024, 768), glm::ivec2(2400, 1080)}) {
                SCOPED_TRACE(std::string(screen.name) + " " + language + " " + std::to_string(size.x));
                engine::Screen::SetSize(size.x, size.y);
                Engine().Step(0.02);
                auto shot = engine::Screenshot::Capture(Engine());
                shot->SavePng(Folder() / ("shell-" + std::string(screen.name) + "-" + language + "-" +
                                          std::to_string(size.x) + "x" + std::to_string(size.y) + ".png"));
                engine::GameObject* button = nullptr;
                for (auto* b : screen.root->GetComponentsInChildren<engine::Button>(true))
                    if (b->GetGameObject().Name() == screen.button) button = &b->GetGameObject();
                ASSERT_NE(button, nullptr);
                auto* label = TextNamed(*button, "Text");
                ASSERT_NE(label, nullptr);
                EXPECT_NE(label->GetText(), "") << "the label has its text";
                EXPECT_EQ(label->Layout().lines.size(), 1u) << "one line: " << label->GetText();
                // Room is what the button's width leaves beside the label on one line, and 80
                // units are required, 40 a side. A 300 wide button takes a 210 wide label (90
                // left) but not a 230 wide one (70 left).
                float room = button->Transform().GetRect().Width() - label->PreferredSize(0);
                EXPECT_GE(room, 2 * 40.0f) << "a margin around " << label->GetText();
                // The whole button is on screen.
                auto bounds = button->Transform().WorldBounds();
                // Canvas units, like the button's bounds, so the comparison holds at each window
                // size.
                glm::vec2 canvas = engine::Screen::CanvasSize();
                EXPECT_GE(bounds.min.x, 0.0f);
                EXPECT_LE(bounds.max.x, canvas.x);
                EXPECT_GT(InkShare(*shot, *label), 0.01) << "the label is drawn";
            }
            // Hidden before the next one is shown, so that no screen covers another in the
            // pictures.
            screen.hide();
        }
    }
}

}  // namespace

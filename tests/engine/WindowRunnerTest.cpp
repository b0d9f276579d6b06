/*
 * Runs the real window runner frame by frame on SDL's dummy video driver. The tests put events
 * into SDL's own queue, and the runner reads them in its next frame or when ReadEvents is called.
 * They check when a frame returns false to end the run, when it redraws, and when the wait between
 * frames is cut short.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Screen.h"
#include "engine/ui/Widgets.h"
#include "engine/runtime/WindowRunner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>

namespace {

// The window runner on SDL's dummy display, which needs no screen (as on CI).
class WindowRunnerTest : public testsupport::EngineFixture {
protected:
    // Runs before the test body opens a window, because SDL picks its video driver when video
    // starts. The last argument replaces a value already in the environment.
    WindowRunnerTest() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

    static void Push(Uint32 type, SDL_Keycode key = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&event);
    }
};

// Asks about the back key every frame, as a screen with a back action does.
class BackListener : public engine::Component {
public:
    int backs = 0;

protected:
    void OnUpdate() override {
        // Asking is what counts as listening: with this component on screen, Escape is answered
        // and the runner keeps going.
        if (engine::Input::BackKeyDown()) ++backs;
    }
};

TEST_F(WindowRunnerTest, TheWindowShowsFramesAndAnUnansweredEscapeQuits) {
    engine::Widgets::MakeCanvas("Canvas");
    engine::WindowRunner runner(Engine(), {"test", 640, 360});
    ASSERT_TRUE(runner.Open());
    EXPECT_EQ(engine::Screen::Width(), 640);
    ASSERT_NE(Engine().GetSystem<engine::RenderSystem>()->Target(), nullptr);
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    Push(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_FALSE(runner.RunFrame(1.0 / 60)) << "nothing on screen listens for the back key";
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(WindowRunnerTest, AFrameDrawnAfterReadingTheExposureIsNotDrawnAgainButALaterExposureIs) {
    engine::Widgets::MakeImage(engine::Widgets::MakeCanvas("Canvas"), "Panel", "", {200, 100});
    engine::WindowRunner runner(Engine(), {"test", 640, 360});
    ASSERT_TRUE(runner.Open());
    auto* render = Engine().GetSystem<engine::RenderSystem>();
    auto exposed = [] {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = SDL_WINDOWEVENT_EXPOSED;
        SDL_PushEvent(&event);
    };
    // The start-up frame, drawn outside the frame loop, reads the window's queue first.
    exposed();
    // Reading the queue before drawing uses up the exposure, so the frame drawn next already
    // covers it. In the opposite order RunFrame would find the exposure still queued and draw
    // again.
    runner.ReadEvents();
    render->OnRender();
    ASSERT_TRUE(render->LastFrameDrew());
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    EXPECT_FALSE(render->LastFrameDrew()) << "the exposure was already covered by the frame drawn after it";
    exposed();
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    EXPECT_TRUE(render->LastFrameDrew()) << "the window's pixels may be gone after a later exposure";
}

TEST_F(WindowRunnerTest, AnEscapeTheGameAnswersGoesToTheGameAndClosingTheWindowQuits) {
    auto* listener = engine::Widgets::MakeCanvas("Canvas")->AddComponent<BackListener>();
    engine::WindowRunner runner(Engine(), {"test", 640, 360});
    ASSERT_TRUE(runner.Open());
    Push(SDL_KEYDOWN, SDLK_ESCAPE);
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    EXPECT_EQ(listener->backs, 1);
    Push(SDL_QUIT);
    EXPECT_FALSE(runner.RunFrame(1.0 / 60));
    EXPECT_TRUE(Engine().QuitRequested());
    // The quit request persists, so none of the five frames is waited for and the exit code is 0.
    EXPECT_EQ(runner.Run(5), 0) << "a run after quitting ends at once";
}

TEST_F(WindowRunnerTest, AFrameThatAsksForASceneLoadDoesNotWaitOutItsFrameTime) {
    Engine().Scenes().Register("Next", [](engine::Scene&) { engine::GameObject::Create("next"); });
    engine::WindowRunner runner(Engine(), {"test", 640, 360});
    ASSERT_TRUE(runner.Open());
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    Engine().Scenes().LoadSceneAsync("Next");
    auto start = std::chrono::steady_clock::now();
    // The deadline is 3 s away, but the pending load has to end the wait early. The limit of 2 s
    // leaves room for a slow machine while still telling the two cases apart.
    runner.WaitForNextFrame(start + std::chrono::seconds(3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
        << "the load applies in the next frame, which may start at once";
    // The load is only requested above; this frame makes the new scene active.
    EXPECT_TRUE(runner.RunFrame(1.0 / 60));
    EXPECT_EQ(Engine().Scenes().ActiveSceneName(), "Next");
}

}  // namespace

#pragma once

#include <memory>
#include <string>

namespace engine {

class Engine;
class WindowRenderTarget;

struct WindowOptions {
    std::string title = "Dominoes";
    int width = 1280;
    int height = 720;
};

// Runs an engine in an SDL window at the display's refresh: feeds keyboard, text and mouse input
// to the engine, keeps the screen size in step with the window, draws each frame into it. The
// back key (Escape) goes to the game; an Escape that nothing in the game asked about in that
// frame quits, and so does closing the window. Owns the window and SDL's video subsystem while
// it lives. Main thread only.
class WindowRunner {
public:
    WindowRunner(Engine& engine, WindowOptions options = {});
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window; false (with a warning) when there is no display to open it on.
    bool Open();
    // Runs frames until the game or the player quits (or `maxFrames` ran, when positive).
    // Returns the process exit code.
    int Run(long long maxFrames = 0);
    // Reads input and runs one frame; false once quitting.
    bool RunFrame(double seconds);

private:
    void PollEvents();

    Engine& engine;
    WindowOptions options;
    std::shared_ptr<WindowRenderTarget> target;
    bool sdlStarted = false;
    bool quit = false;
};

}  // namespace engine

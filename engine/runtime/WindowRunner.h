#pragma once

#include "engine/core/FrameSleep.h"

#include <atomic>
#include <cstdint>
#include <chrono>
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

// Runs an engine in an SDL window at about 60 frames a second: feeds keyboard, text and mouse
// input to the engine, keeps the screen size in step with the window, draws each frame into it.
// While nothing moves (a frame drew nothing new and no work waits) it sleeps until an event,
// posted work, a wake (MainThread::Wake), the next timer, or IDLE_WAIT at the most; while things
// move, posted work or a wake ends the wait for the next frame early. The back key
// (Escape) goes to the game; an Escape that nothing in the game asked about in that frame quits,
// and so does closing the window. Owns the window and SDL's video subsystem while it lives.
// Main thread only.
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
    // Reads what waits in the window's queue (input for the engine, a quit for the next frame) and
    // keeps the screen size in step with the window. A frame drawn outside RunFrame reads it
    // first: then the window's own first showing and exposure, already in the queue, are known to
    // be covered by that frame and do not make the next frame draw everything again.
    void ReadEvents();
    // Waits before the next frame: until `next` while things move (less when work arrives),
    // longer while nothing does.
    void WaitForNextFrame(std::chrono::steady_clock::time_point next);
    // Whether the last frame left nothing to do: it drew nothing new, and no posted work, scene
    // load or input waits.
    bool Idle() const;

    // The longest sleep while idle, so that code polling once a frame still runs now and then.
    static constexpr double IDLE_WAIT = 0.25;

private:
    void PollEvents();

    Engine& engine;
    WindowOptions options;
    std::shared_ptr<WindowRenderTarget> target;
    bool sdlStarted = false;
    bool quit = false;
    std::uint32_t wakeEvent = 0;
    // Set while a wake event waits in SDL's queue, so that many wakes post one event.
    std::unique_ptr<std::atomic<bool>> wakePending = std::make_unique<std::atomic<bool>>(false);
    // The wait between frames while things move, which a wake also ends.
    std::unique_ptr<FrameSleep> pause = std::make_unique<FrameSleep>();
};

}  // namespace engine

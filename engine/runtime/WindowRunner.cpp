/*
 * Runs an engine in an SDL window. Run opens the window if needed and then loops: RunFrame turns
 * SDL events into queued input, updates the screen size and steps the engine, and WaitForNextFrame
 * sleeps until the next frame is due, or longer when nothing is happening. A wake hook on
 * MainThread cuts these waits short. The quit flag, set by events, the Escape key or the engine
 * itself, ends the loop.
 */
#include "engine/runtime/WindowRunner.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/core/Screen.h"
#include "engine/runtime/UiSystems.h"
#include "engine/render/WindowRenderTarget.h"

#include <SDL2/SDL.h>

#include "engine/core/MainThread.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Letters and digits are mapped by offset, which relies on KeyCode keeping A to Z and Alpha0 to
// Alpha9 consecutive: SDLK_c is 2 past SDLK_a and gives A + 2. The system back button
// (SDLK_AC_BACK) acts as Escape. Keys without a mapping give None, which PollEvents doesn't queue.
KeyCode MapKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    switch (key) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_HOME: return KeyCode::Home;
        case SDLK_END: return KeyCode::End;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

}  // namespace

WindowRunner::WindowRunner(Engine& engine, WindowOptions options) : engine(engine), options(std::move(options)) {}

WindowRunner::~WindowRunner() {
    // The hook holds raw pointers to this runner's pause and pending flag, so it must be gone
    // before they are.
    if (wakeEvent) MainThread::SetWakeHook(nullptr);
    if (auto* render = engine.GetSystem<RenderSystem>(); render && render->Target() == target.get())
        render->SetTarget(nullptr);
    // The render system shares ownership of the target, so its reference is dropped above first;
    // the window and renderer then go while SDL's video subsystem is still running.
    target.reset();
    if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowRunner::Open() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Warning(Format("Couldn't start the display: {0}", SDL_GetError()));
        return false;
    }
    // Set before the window is made, so the destructor shuts the subsystems down even when a later
    // step fails.
    sdlStarted = true;
    target = std::make_shared<WindowRenderTarget>(options.title, options.width, options.height);
    if (!target->Ok()) return false;
    InstallUiSystems(engine);
    // No null check is needed: InstallUiSystems has just made sure there is a render system.
    engine.GetSystem<RenderSystem>()->SetTarget(target);
    glm::ivec2 size = target->PixelSize();
    Screen::SetSize(size.x, size.y);
    wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != static_cast<std::uint32_t>(-1)) {
        // Wakes both kinds of wait in WaitForNextFrame: pause->Wake is for SleepUntil, the pushed
        // event for SDL_WaitEventTimeout. The pending flag lets one wake event at a time into the
        // queue, however often the hook is called; PollEvents clears it on receipt.
        MainThread::SetWakeHook([type = wakeEvent, pending = wakePending.get(), pause = pause.get()] {
            pause->Wake();
            if (pending->exchange(true)) return;
            SDL_Event event{};
            event.type = type;
            SDL_PushEvent(&event);
        });
    } else {
        // Zero stands for no wake event; PollEvents and the destructor test for it.
        wakeEvent = 0;
    }
    // Typing always reaches the game on a desktop; an on-screen keyboard follows the fields.
    SDL_StartTextInput();
    return true;
}

void WindowRunner::PollEvents() {
    SDL_Event event;
    int windowW = 1, windowH = 1;
    if (target && target->Window()) SDL_GetWindowSize(target->Window(), &windowW, &windowH);
    glm::ivec2 pixels = target ? target->PixelSize() : glm::ivec2(windowW, windowH);
    auto toCanvas = [&](int x, int y) {
        // Mouse positions come in window units, which on a high-DPI display are larger than
        // pixels: in a window 800 units and 1600 pixels wide, x = 100 becomes pixel 200. The max
        // avoids dividing by zero.
        glm::vec2 pixel{x * pixels.x / static_cast<float>(std::max(1, windowW)), y * pixels.y / static_cast<float>(std::max(1, windowH))};
        return Screen::PixelToCanvas(pixel);
    };
    while (SDL_PollEvent(&event)) {
        if (wakeEvent && event.type == wakeEvent) {
            wakePending->store(false);
            continue;
        }
        switch (event.type) {
            case SDL_QUIT: quit = true; break;
            case SDL_WINDOWEVENT:
                // The window's pixels may be gone (uncovered, restored, resized): draw it all.
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    if (auto* render = engine.GetSystem<RenderSystem>()) render->Invalidate();
                // A minimised window has lost the focus the way a phone's backgrounded game does.
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetFocus(false);
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetFocus(true);
                break;
            case SDL_KEYDOWN: {
                KeyCode key = MapKey(event.key.keysym.sym);
                if (key != KeyCode::None) Input::QueueKey(key, true);
                break;
            }
            case SDL_KEYUP: {
                KeyCode key = MapKey(event.key.keysym.sym);
                if (key != KeyCode::None) Input::QueueKey(key, false);
                break;
            }
            case SDL_TEXTINPUT: Input::QueueText(event.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    Input::QueuePointer({PointerAction::Down, -1, true, toCanvas(event.button.x, event.button.y), {}});
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    Input::QueuePointer({PointerAction::Up, -1, true, toCanvas(event.button.x, event.button.y), {}});
                break;
            case SDL_MOUSEMOTION:
                Input::QueuePointer({PointerAction::Move, -1, true, toCanvas(event.motion.x, event.motion.y), {}});
                break;
            case SDL_MOUSEWHEEL: {
                int x = 0, y = 0;
                // The wheel event's x and y are scroll amounts, so the pointer's position is asked
                // for separately.
                SDL_GetMouseState(&x, &y);
                Input::QueuePointer({PointerAction::Scroll, -1, true, toCanvas(x, y),
                                     {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)}});
                break;
            }
            default: break;
        }
    }
}

// The size is read after the events, so a resize handled in this call already counts for the
// coming frame.
void WindowRunner::ReadEvents() {
    PollEvents();
    if (target) {
        glm::ivec2 size = target->PixelSize();
        Screen::SetSize(size.x, size.y);
    }
}

bool WindowRunner::RunFrame(double seconds) {
    ReadEvents();
    // Where there is an on-screen keyboard, starting and stopping text input shows and hides it,
    // so SDL is called just when the wish and the current state differ.
    if (SDL_HasScreenKeyboardSupport()) {
        bool wanted = Input::TextInputWanted();
        if (wanted != static_cast<bool>(SDL_IsTextInputActive())) {
            if (wanted) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
    }
    // A quit that arrived with the events ends the run without another step.
    if (quit) {
        engine.Quit();
        return false;
    }
    engine.Step(seconds);
    // Checked after the step, so that code running in it has had the chance to ask for the back
    // key; otherwise Escape closes the program.
    if (Input::PeekKeyDown(KeyCode::Escape) && !Input::BackKeyAsked()) quit = true;
    if (engine.QuitRequested()) quit = true;
    if (quit) engine.Quit();
    return !quit;
}

// True when the last frame drew nothing and neither main-thread work nor a scene load is waiting.
// Without a render system or target it is false, which keeps the normal frame pace.
bool WindowRunner::Idle() const {
    auto* render = engine.GetSystem<RenderSystem>();
    if (!render || !render->Target() || render->LastFrameDrew()) return false;
    return !MainThread::HasWork() && !engine.Scenes().LoadPending();
}

void WindowRunner::WaitForNextFrame(std::chrono::steady_clock::time_point next) {
    using clock = std::chrono::steady_clock;
    // A scene load asked for this frame applies in the next one; waiting out the frame first
    // would only delay it.
    if (engine.Scenes().LoadPending()) return;
    if (!Idle()) {
        pause->SleepUntil(next);
        return;
    }
    // An idle wait lasts until the scheduler's next due time, at most IDLE_WAIT, but not less than
    // the normal frame: with work due in 5 ms and the next frame in 12 ms, it waits 12 ms.
    double seconds = std::min(IDLE_WAIT, engine.GetScheduler().SecondsUntilDue());
    auto until = std::max(next, clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds)));
    auto left = std::chrono::duration<double, std::milli>(until - clock::now()).count();
    // Rounded up because a timeout of 0 returns at once: 0.4 ms left waits 1 ms. The null argument
    // leaves the event that ended the wait in the queue for PollEvents.
    if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(left)));
}

// Returns 1 when the window can't be opened, else 0. A maxFrames of zero or less sets no limit.
int WindowRunner::Run(long long maxFrames) {
    if (!target && !Open()) return 1;
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    for (long long frame = 0; maxFrames <= 0 || frame < maxFrames; ++frame) {
        auto now = clock::now();
        // Caps the step at 0.1 s: after a 2 s stall the engine advances by 0.1 s, not by one huge
        // step.
        double seconds = std::min(0.1, std::chrono::duration<double>(now - last).count());
        last = now;
        if (!RunFrame(seconds)) break;
        // Without vsync, keep to about 60 frames a second.
        WaitForNextFrame(now + std::chrono::microseconds(16667));
    }
    return 0;
}

}  // namespace engine

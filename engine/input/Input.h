#pragma once

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {

enum class KeyCode {
    None,
    Escape,
    Return,
    KeypadEnter,
    Backspace,
    Delete,
    Tab,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Home,
    End,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
};

enum class PointerAction { Down, Move, Up, Scroll };

// One pointer input waiting for the event system.
struct PointerInput {
    PointerAction action = PointerAction::Move;
    int pointerId = 0;
    bool isMouse = false;
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 scrollDelta{0.0f, 0.0f};
};

// One key press or piece of typed text of this frame, in the order they came.
struct KeyInput {
    KeyCode key = KeyCode::None;
    // Typed text (for key None).
    std::string text;
};

// The keyboard and pointer as the game reads them each frame. The window runner and tests queue
// input; the event system moves the queue into the frame at the start of each frame, so "went
// down this frame" holds for exactly one frame. The back key is Escape. Main thread only.
class Input {
public:
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Whether the back key (Escape) went down this frame.
    static bool BackKeyDown() { return GetKeyDown(KeyCode::Escape); }
    // Whether the key went down this frame, without counting as asking about it.
    static bool PeekKeyDown(KeyCode key);
    // Whether any code asked about the back key this frame (the window runner quits on an
    // Escape nothing listens to).
    static bool BackKeyAsked();
    // The text typed this frame (UTF-8).
    static const std::string& InputString();
    // Keys that went down and text typed this frame, in order.
    static const std::vector<KeyInput>& FrameKeys();
    static glm::vec2 MousePosition();
    static bool AnyPointerPressed();

    // Queues input for the next frame.
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(std::string utf8);
    static void QueuePointer(const PointerInput& pointer);

    // Whether a text input wants the device's keyboard (the window runner turns SDL's text input
    // on and off with it).
    static void SetTextInputWanted(bool wanted);
    static bool TextInputWanted();

    // Moves the queue into the frame (the event system calls this first in each frame).
    static void BeginFrame();
    // The pointer inputs of this frame, in order.
    static const std::vector<PointerInput>& FramePointers();
    // Forgets every key, pointer and queued input.
    static void Reset();
};

}  // namespace engine

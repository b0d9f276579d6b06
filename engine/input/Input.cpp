/*
 * Collects key, text and pointer input in queues and turns them into per-frame state when
 * BeginFrame runs. Queries read only that state, so input queued during a frame shows up after the
 * next BeginFrame. Held keys, pressed pointers and the mouse position carry over between frames,
 * while the down, up and text records are rebuilt.
 */
#include "engine/input/Input.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

struct QueuedKey {
    KeyCode key;
    bool down;
    std::string text;
};

struct State {
    std::vector<QueuedKey> queuedKeys;
    std::vector<PointerInput> queuedPointers;
    std::set<KeyCode> held;
    std::set<KeyCode> downThisFrame;
    std::set<KeyCode> upThisFrame;
    std::vector<KeyInput> frameKeys;
    std::string frameText;
    std::vector<PointerInput> framePointers;
    glm::vec2 mouse{0.0f, 0.0f};
    std::set<int> pressedPointers;
    bool backAsked = false;
    bool textInputWanted = false;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        ProcessState::AddResetHook("engine.Input", [] { Input::Reset(); });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

bool Input::GetKeyDown(KeyCode key) {
    auto& s = GetState();
    // Asking counts even when Escape is not down; PeekKeyDown leaves the flag alone.
    if (key == KeyCode::Escape) s.backAsked = true;
    return s.downThisFrame.count(key) > 0;
}

// The second test catches a key tapped within one frame, which is no longer in held.
bool Input::GetKey(KeyCode key) { return GetState().held.count(key) > 0 || GetState().downThisFrame.count(key) > 0; }

bool Input::GetKeyUp(KeyCode key) { return GetState().upThisFrame.count(key) > 0; }

bool Input::PeekKeyDown(KeyCode key) { return GetState().downThisFrame.count(key) > 0; }

bool Input::BackKeyAsked() { return GetState().backAsked; }

const std::string& Input::InputString() { return GetState().frameText; }

const std::vector<KeyInput>& Input::FrameKeys() { return GetState().frameKeys; }

glm::vec2 Input::MousePosition() { return GetState().mouse; }

bool Input::AnyPointerPressed() { return !GetState().pressedPointers.empty(); }

void Input::QueueKey(KeyCode key, bool down) { GetState().queuedKeys.push_back({key, down, {}}); }

void Input::QueueText(std::string utf8) {
    // KeyCode::None marks a text entry, and sharing the key queue keeps text and key presses in
    // order.
    if (!utf8.empty()) GetState().queuedKeys.push_back({KeyCode::None, true, std::move(utf8)});
}

void Input::QueuePointer(const PointerInput& pointer) { GetState().queuedPointers.push_back(pointer); }

void Input::SetTextInputWanted(bool wanted) { GetState().textInputWanted = wanted; }

bool Input::TextInputWanted() { return GetState().textInputWanted; }

void Input::BeginFrame() {
    auto& s = GetState();
    s.downThisFrame.clear();
    s.upThisFrame.clear();
    s.frameKeys.clear();
    s.frameText.clear();
    s.backAsked = false;
    // A key pressed and released within one frame still went down in it.
    for (auto& q : s.queuedKeys) {
        if (q.key == KeyCode::None) {
            s.frameText += q.text;
            s.frameKeys.push_back({KeyCode::None, q.text});
        } else if (q.down) {
            // A repeated down of a held key is not a new press, but it still enters frameKeys, so
            // key repeat reaches readers of that list.
            if (!s.held.count(q.key)) s.downThisFrame.insert(q.key);
            s.held.insert(q.key);
            s.frameKeys.push_back({q.key, {}});
        } else {
            s.held.erase(q.key);
            s.upThisFrame.insert(q.key);
        }
    }
    s.queuedKeys.clear();
    s.framePointers = std::move(s.queuedPointers);
    // A moved-from vector has unspecified contents, so it is cleared explicitly.
    s.queuedPointers.clear();
    for (const auto& p : s.framePointers) {
        // Scroll input stays in framePointers but changes neither the mouse position nor the
        // pressed pointers.
        if (p.action == PointerAction::Scroll) continue;
        s.mouse = p.position;
        // A set of ids lets several pointers be down at once; lifting one leaves the others
        // pressed.
        if (p.action == PointerAction::Down) s.pressedPointers.insert(p.pointerId);
        if (p.action == PointerAction::Up) s.pressedPointers.erase(p.pointerId);
    }
}

const std::vector<PointerInput>& Input::FramePointers() { return GetState().framePointers; }

void Input::Reset() {
    auto& s = GetState();
    // Also drops the text input request, which BeginFrame leaves untouched.
    s = State{};
}

}  // namespace engine

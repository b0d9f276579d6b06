/*
 * Keeps the held keys in one process-wide bitset, a bit per key, which a ProcessState reset
 * clears.
 */
#include "engine/KeyState.h"

#include "engine/ProcessState.h"

#include <bitset>
#include <cstddef>

namespace engine {
namespace {

// Z must stay the last key, since it sizes the set.
constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(KeyState::Key::Z) + 1;

std::bitset<KEY_COUNT>& Held() {
    static std::bitset<KEY_COUNT> held;
    // A static initialiser, so the reset hook is registered once, on first use.
    static const bool hooked = [] {
        ProcessState::AddResetHook("KeyState", [] { held.reset(); });
        return true;
    }();
    (void)hooked;
    return held;
}

std::size_t Index(KeyState::Key key) { return static_cast<std::size_t>(key); }

}  // namespace

bool KeyState::IsHeld(Key key) { return Index(key) < KEY_COUNT && Held().test(Index(key)); }

void KeyState::SetHeld(Key key, bool held) {
    if (Index(key) < KEY_COUNT) Held().set(Index(key), held);
}

void KeyState::ReleaseAll() { Held().reset(); }

}  // namespace engine

#pragma once

namespace engine {

// Which keys of the keyboard are held now. The window runner writes it from the keyboard's
// events (and forgets every key when the window loses focus); tests write it directly; readers
// poll it. Process-wide (cleared by ProcessState::Reset); main thread only.
class KeyState {
public:
    // The keys readers ask about: the letters.
    enum class Key { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z };

    static bool IsHeld(Key key);
    // Records a key going down (true) or up (false).
    static void SetHeld(Key key, bool held);
    // Every key up.
    static void ReleaseAll();
};

}  // namespace engine

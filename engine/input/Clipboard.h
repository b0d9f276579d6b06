#pragma once

#include <string>

namespace engine {

// The system clipboard while a video system runs (SDL's), an in-process text otherwise, so that
// copying and pasting behave the same in a window and in the headless engine. Main thread only.
class Clipboard {
public:
    // Puts `text` on the clipboard.
    static void SetText(const std::string& text);
    // The clipboard's text ("" when it holds none).
    static std::string GetText();
    static bool HasText() { return !GetText().empty(); }
};

}  // namespace engine

/*
 * Chooses between SDL's clipboard and a process-local string on each call, so text set before
 * video starts is not carried over.
 */
#include "engine/input/Clipboard.h"

#include "engine/core/ProcessState.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

std::string& HeadlessText() {
    static std::string text = [] {
        // Registered once, on the first use of the string.
        ProcessState::AddResetHook("Clipboard", [] { HeadlessText().clear(); });
        return std::string();
    }();
    return text;
}

bool SystemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void Clipboard::SetText(const std::string& text) {
    if (SystemClipboard()) SDL_SetClipboardText(text.c_str());
    else HeadlessText() = text;
}

std::string Clipboard::GetText() {
    if (!SystemClipboard()) return HeadlessText();
    if (!SDL_HasClipboardText()) return {};
    char* clip = SDL_GetClipboardText();
    std::string text = clip ? clip : "";
    // SDL hands over ownership of the buffer, so it is freed after copying.
    SDL_free(clip);
    return text;
}

}  // namespace engine

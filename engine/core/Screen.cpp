/*
 * Keeps one process-wide screen size and derives the canvas scale and the pixel conversions from
 * it on each call, so a new size takes effect at once.
 */
#include "engine/core/Screen.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace engine {
namespace {

struct State {
    int width = 1920;
    int height = 1080;
};

State& GetState() {
    static State state;
    static bool registered = [] {
        ProcessState::AddResetHook("engine.Screen", [] { state = State{}; });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

int Screen::Width() { return GetState().width; }
int Screen::Height() { return GetState().height; }

void Screen::SetSize(int width, int height) {
    // At least 1 pixel a side keeps the scale above zero, since the conversions divide by it.
    GetState().width = std::max(1, width);
    GetState().height = std::max(1, height);
}

float Screen::ScaleFactor() {
    auto ref = ReferenceResolution();
    // The tighter axis decides: 2560 x 1080 gives min(1.33, 1) = 1 and so a canvas of 2560 x 1080.
    return std::min(Width() / ref.x, Height() / ref.y);
}

glm::vec2 Screen::CanvasSize() {
    float scale = ScaleFactor();
    return {Width() / scale, Height() / scale};
}

glm::vec2 Screen::PixelToCanvas(glm::vec2 pixel) {
    float scale = ScaleFactor();
    return {pixel.x / scale, (Height() - pixel.y) / scale};
}

glm::vec2 Screen::CanvasToPixel(glm::vec2 canvas) {
    float scale = ScaleFactor();
    return {canvas.x * scale, Height() - canvas.y * scale};
}

}  // namespace engine

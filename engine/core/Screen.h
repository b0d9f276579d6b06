#pragma once

#include <glm/vec2.hpp>

namespace engine {

// The screen the canvas is shown on: its size in pixels and how canvas units map to pixels. The
// canvas has a reference resolution of 1920 x 1080 (landscape) and is scaled so that the whole
// reference area fits the screen; the canvas then covers the screen exactly, with the extra room
// on the longer side. Canvas coordinates have their origin at the lower-left corner, y up; pixel
// coordinates at the upper-left, y down. Headless, the screen is 1920 x 1080 until set.
// Main thread only.
class Screen {
public:
    static int Width();
    static int Height();
    // Sets the screen size in pixels (the window runner does this when the window changes).
    static void SetSize(int width, int height);

    static glm::vec2 ReferenceResolution() { return {1920.0f, 1080.0f}; }
    // Pixels per canvas unit.
    static float ScaleFactor();
    // The canvas area covering the screen, in canvas units.
    static glm::vec2 CanvasSize();
    static glm::vec2 PixelToCanvas(glm::vec2 pixel);
    static glm::vec2 CanvasToPixel(glm::vec2 canvas);
};

}  // namespace engine

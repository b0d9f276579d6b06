#pragma once

#include "engine/render/RenderTarget.h"

#include <span>
#include <vector>

namespace engine {

// The part of a frame that must be drawn again: a few rectangles that never overlap (each pixel
// is redrawn once); past MAX_RECTS the two whose joint box adds the fewest pixels are joined, and
// a region covering most of the frame is drawn as a whole frame. A value; main thread only.
class DamageRegion {
public:
    static constexpr std::size_t MAX_RECTS = 8;

    // Starts empty, for a frame of `size` pixels.
    void Reset(glm::ivec2 size);
    // Adds a rectangle (clipped to the frame).
    void Add(const PixelRect& rect);
    // Marks the whole frame.
    void AddAll() { Add({0, 0, size.x, size.y}); }

    bool Empty() const { return rects.empty(); }
    // Whether the rectangles cover the whole frame (or so much of it that a whole frame is cheaper).
    bool Whole() const;
    std::span<const PixelRect> Rects() const { return rects; }

private:
    // Adds a rectangle, joined with those it overlaps.
    void Insert(PixelRect rect);

    glm::ivec2 size{0, 0};
    std::vector<PixelRect> rects;
};

}  // namespace engine

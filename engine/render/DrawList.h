#pragma once

#include "engine/render/RenderTarget.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// One frame's drawing as recorded, graphic by graphic, so that two frames can be compared and a
// frame drawn again, whole or in part, into a real target. Each item is what one graphic drew:
// its clip, its draws (quads and triangle lists, each with its sprite) and the pixels they can
// touch. Recording is a RenderTarget the graphics draw into through their DrawContext. Reused
// frame after frame (Clear keeps the memory). Main thread only.
class DrawList final : public RenderTarget {
public:
    struct Command {
        SpriteHandle sprite;
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
        bool quad = false;
    };
    struct Item {
        std::optional<PixelRect> clip;
        std::uint32_t firstCommand = 0;
        std::uint32_t commandCount = 0;
        // The pixels the item's draws may touch (inside its clip and the target).
        PixelRect bounds;
    };

    // Forgets the recorded frame and starts one of `size` pixels.
    void Reset(glm::ivec2 size);
    // Starts the item of the next graphic, drawn inside `clip`.
    void BeginItem(const std::optional<PixelRect>& clip);
    // Ends the current item (an item that drew nothing is dropped).
    void EndItem();

    const std::vector<Item>& Items() const { return items; }
    // Whether two items draw the same pixels: same clip, same sprites, same corners (or quads
    // whose corners differ but that `target`, when given, draws alike).
    bool SameItem(std::size_t index, const DrawList& other, std::size_t otherIndex, const RenderTarget* target = nullptr) const;
    // Whether item `index` paints every pixel of the frame opaquely (one upright quad over the
    // whole frame, of an opaque sprite or colour), so nothing under it shows.
    bool CoversFrame(std::size_t index) const;
    // Adds to `out` the rectangles that item `index` paints opaquely in `target`: its quads'
    // opaque areas, joined where they meet edge to edge, inside its clip.
    void OpaqueAreas(std::size_t index, RenderTarget& target, std::vector<PixelRect>& out) const;
    // Draws item `index` into `target`, limited to `clip` (and the item's own clip).
    void Replay(std::size_t index, RenderTarget& target, const std::optional<PixelRect>& clip) const;

    // Recording: what graphics draw lands in the current item.
    glm::ivec2 PixelSize() const override { return size; }
    void BeginFrame(const Color&) override {}
    void SetClip(const std::optional<PixelRect>&) override {}
    void DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> vertices,
                       std::span<const int> indices) override;
    void DrawQuad(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) override;
    void EndFrame() override {}

private:
    void Grow(std::span<const Vertex> added);
    // Whether `command` can touch a pixel of `area`.
    bool Reaches(const Command& command, const PixelRect& area) const;

    glm::ivec2 size{0, 0};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Command> commands;
    std::vector<Item> items;
    bool inItem = false;
    glm::vec2 low{0.0f}, high{0.0f};
};

}  // namespace engine

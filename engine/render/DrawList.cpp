/*
 * Records a frame as items, each a run of commands whose vertices and indices lie in arrays shared
 * by the whole list, so that it can be compared with another recorded frame and replayed into a
 * target. Between BeginItem and EndItem the draw calls append to those arrays, and Grow widens a
 * running box from which EndItem sets the item's bounds or drops the item. Reset comes first,
 * since its size clips those bounds. Afterwards items are read by index, to compare them, to learn
 * what they hide, or to draw them.
 */
#include "engine/render/DrawList.h"

#include <glm/common.hpp>

#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

void DrawList::Reset(glm::ivec2 value) {
    size = value;
    vertices.clear();
    indices.clear();
    commands.clear();
    items.clear();
    inItem = false;
}

void DrawList::BeginItem(const std::optional<PixelRect>& clip) {
    Item item;
    item.clip = clip;
    item.firstCommand = static_cast<std::uint32_t>(commands.size());
    items.push_back(item);
    inItem = true;
    // The box starts inside out, so the first vertex sets both ends; if it is still so in EndItem,
    // nothing was measured.
    low = glm::vec2(1e30f);
    high = glm::vec2(-1e30f);
}

void DrawList::EndItem() {
    if (!inItem) return;
    inItem = false;
    Item& item = items.back();
    item.commandCount = static_cast<std::uint32_t>(commands.size()) - item.firstCommand;
    if (item.commandCount == 0 || low.x > high.x) {
        // Only the commands are taken back. Their vertices and indices stay unused until Reset,
        // and later commands are unaffected because each holds its own offsets.
        commands.resize(item.firstCommand);
        items.pop_back();
        return;
    }
    // A pixel is drawn when its centre is covered; one pixel of margin covers every rounding.
    int x0 = static_cast<int>(std::floor(low.x)) - 1, y0 = static_cast<int>(std::floor(low.y)) - 1;
    // Positions from 10.2 to 19.5 give x0 = 9 and x1 = 21, a box 12 pixels wide.
    int x1 = static_cast<int>(std::ceil(high.x)) + 1, y1 = static_cast<int>(std::ceil(high.y)) + 1;
    PixelRect box = PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect({0, 0, size.x, size.y});
    item.bounds = item.clip ? box.Intersect(*item.clip) : box;
    // An item wholly outside the frame or its clip leaves no trace, so its movements out there do
    // not count as a change between frames.
    if (item.bounds.Empty()) {
        commands.resize(item.firstCommand);
        items.pop_back();
    }
}

void DrawList::Grow(std::span<const Vertex> added) {
    for (const Vertex& v : added) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    vertices.insert(vertices.end(), added.begin(), added.end());
}

void DrawList::DrawTriangles(const SpriteHandle& sprite, std::span<const Vertex> added, std::span<const int> order) {
    if (!inItem || added.empty()) return;
    Command command;
    command.sprite = sprite;
    command.firstVertex = static_cast<std::uint32_t>(vertices.size());
    command.vertexCount = static_cast<std::uint32_t>(added.size());
    command.firstIndex = static_cast<std::uint32_t>(indices.size());
    command.indexCount = static_cast<std::uint32_t>(order.size());
    Grow(added);
    // Indices are kept as given, counted from the command's own first vertex. SameItem can
    // therefore compare them byte for byte even when the two lists store the vertices at different
    // offsets.
    indices.insert(indices.end(), order.begin(), order.end());
    commands.push_back(std::move(command));
}

void DrawList::DrawQuad(const SpriteHandle& sprite, std::span<const Vertex, 4> corners) {
    if (!inItem) return;
    Command command;
    command.sprite = sprite;
    command.firstVertex = static_cast<std::uint32_t>(vertices.size());
    command.vertexCount = 4;
    command.firstIndex = static_cast<std::uint32_t>(indices.size());
    command.quad = true;
    Grow(corners);
    commands.push_back(std::move(command));
}

// Compares command by command, in order. Without a target only identical vertex bytes count as the
// same; with one, quads that differ may still pass if the target says they draw alike, but
// triangles may not.
bool DrawList::SameItem(std::size_t index, const DrawList& other, std::size_t otherIndex, const RenderTarget* target) const {
    const Item& a = items[index];
    const Item& b = other.items[otherIndex];
    if (a.commandCount != b.commandCount || a.clip != b.clip) return false;
    // Equal draws have equal bounds; draws the target snaps alike may not.
    bool exact = a.bounds == b.bounds;
    for (std::uint32_t k = 0; k < a.commandCount; ++k) {
        const Command& x = commands[a.firstCommand + k];
        const Command& y = other.commands[b.firstCommand + k];
        if (x.quad != y.quad || x.vertexCount != y.vertexCount || x.indexCount != y.indexCount) return false;
        if ((x.sprite ? x.sprite->Id() : 0) != (y.sprite ? y.sprite->Id() : 0)) return false;
        // The count is tested first because a command without indices may have a firstIndex at the
        // very end of the array, which must not be read.
        if (x.indexCount &&
            std::memcmp(&indices[x.firstIndex], &other.indices[y.firstIndex], x.indexCount * sizeof(int)) != 0)
            return false;
        // Vertex is plain data without padding: equal bytes draw equal pixels.
        if (exact && std::memcmp(&vertices[x.firstVertex], &other.vertices[y.firstVertex], x.vertexCount * sizeof(Vertex)) == 0)
            continue;
        // A quad moved by less than the target's pixel grid shows: the same pixels, if it says so.
        if (!x.quad || !target ||
            !target->DrawsTheSame(x.sprite, std::span<const Vertex, 4>(&vertices[x.firstVertex], 4),
                                  std::span<const Vertex, 4>(&other.vertices[y.firstVertex], 4)))
            return false;
    }
    return true;
}

// Answers true only for what one quad proves by itself, so false does not mean the frame shows
// through: a backdrop made of two quads also gets false. At 1280 by 720, corners (0,720), (0,0),
// (1280,0), (1280,720) pass.
bool DrawList::CoversFrame(std::size_t index) const {
    const Item& item = items[index];
    if (item.clip || item.commandCount != 1) return false;
    const Command& c = commands[item.firstCommand];
    if (!c.quad || (c.sprite && !c.sprite->Opaque())) return false;
    const Vertex* v = &vertices[c.firstVertex];
    for (int k = 0; k < 4; ++k)
        if (v[k].color.a != 255) return false;
    // Lower-left, upper-left, upper-right, lower-right, in pixels with y down.
    return v[0].position.x == v[1].position.x && v[2].position.x == v[3].position.x &&
           v[0].position.y == v[3].position.y && v[1].position.y == v[2].position.y && v[1].position.x <= 0.0f &&
           v[1].position.y <= 0.0f && v[2].position.x >= static_cast<float>(size.x) &&
           v[0].position.y >= static_cast<float>(size.y);
}

namespace {

// Two rectangles that share an edge whole, as one; none when they do not.
std::optional<PixelRect> Joined(const PixelRect& a, const PixelRect& b) {
    // The edges must meet exactly and match in length, so the union holds no pixel that neither
    // part has: 10x20 at (0,0) and 5x20 at (10,0) become 15x20, but a gap of one pixel prevents
    // it.
    bool rows = a.y == b.y && a.height == b.height && (a.Right() == b.x || b.Right() == a.x);
    bool columns = a.x == b.x && a.width == b.width && (a.Bottom() == b.y || b.Bottom() == a.y);
    if (rows || columns) return a.Union(b);
    return std::nullopt;
}

}  // namespace

// Tests the box around the vertices, not the shape, so a slanted draw may be kept though it misses
// the area; that costs a call but loses no pixels.
bool DrawList::Reaches(const Command& command, const PixelRect& area) const {
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (std::uint32_t k = 0; k < command.vertexCount; ++k) {
        lo = glm::min(lo, vertices[command.firstVertex + k].position);
        hi = glm::max(hi, vertices[command.firstVertex + k].position);
    }
    // The same margin as an item's bounds: every pixel the draw can touch lies inside.
    int x0 = static_cast<int>(std::floor(lo.x)) - 1, y0 = static_cast<int>(std::floor(lo.y)) - 1;
    int x1 = static_cast<int>(std::ceil(hi.x)) + 1, y1 = static_cast<int>(std::ceil(hi.y)) + 1;
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.Overlaps(area);
}

void DrawList::OpaqueAreas(std::size_t index, RenderTarget& target, std::vector<PixelRect>& out) const {
    // A sliced panel paints its middle and edges as separate quads; joined they hide more.
    constexpr std::size_t MAX_PARTS = 16;
    PixelRect parts[MAX_PARTS];
    std::size_t count = 0;
    const Item& item = items[index];
    // Quads beyond the sixteenth opaque part are ignored, which can only make the reported areas
    // smaller, not claim too much.
    for (std::uint32_t k = 0; k < item.commandCount && count < MAX_PARTS; ++k) {
        const Command& c = commands[item.firstCommand + k];
        if (!c.quad) continue;
        std::optional<PixelRect> area = target.OpaqueArea(c.sprite, std::span<const Vertex, 4>(&vertices[c.firstVertex], 4));
        if (area && !area->Empty()) parts[count++] = *area;
    }
    // The search restarts after each join because a joined part may now match one it did not
    // before: in a two by two grid the halves of each row join first, then the two rows. Each join
    // removes a part, so the loop ends.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < count && !joined; ++i)
            for (std::size_t j = i + 1; j < count && !joined; ++j)
                if (std::optional<PixelRect> both = Joined(parts[i], parts[j])) {
                    parts[i] = *both;
                    // The last part fills the hole; the order of parts does not matter here.
                    parts[j] = parts[--count];
                    joined = true;
                }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // The bounds include the item's clip, so opaque pixels that the clip cuts away are not
        // reported as hidden. Results are appended to what `out` already holds.
        PixelRect inside = parts[i].Intersect(item.bounds);
        if (!inside.Empty()) out.push_back(inside);
    }
}

void DrawList::Replay(std::size_t index, RenderTarget& target, const std::optional<PixelRect>& clip) const {
    const Item& item = items[index];
    std::optional<PixelRect> limit = item.clip;
    if (clip) limit = limit ? limit->Intersect(*clip) : *clip;
    if (limit && limit->Empty()) return;
    // Set even when there is no limit, so that the clip of an item replayed earlier does not carry
    // over. It stays set on return.
    target.SetClip(limit);
    for (std::uint32_t k = 0; k < item.commandCount; ++k) {
        const Command& c = commands[item.firstCommand + k];
        // A small damaged rectangle meets few of a panel's or a text's draws; the rest would
        // only be clipped away by the target, one call each.
        if (limit && !Reaches(c, *limit)) continue;
        std::span<const Vertex> v(&vertices[c.firstVertex], c.vertexCount);
        if (c.quad) {
            target.DrawQuad(c.sprite, v.first<4>());
        } else {
            std::span<const int> order;
            // Left as an empty span when there are no indices, again to avoid reading past the end
            // of the array.
            if (c.indexCount) order = std::span<const int>(&indices[c.firstIndex], c.indexCount);
            target.DrawTriangles(c.sprite, v, order);
        }
    }
}

}  // namespace engine

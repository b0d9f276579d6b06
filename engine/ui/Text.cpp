/*
 * Turns a string into quads through three cached stages: a layout for a width, glyph pictures for
 * a pixel size, and placed quads for one transform, colour and rectangle. Draw runs them in that
 * order and redoes a stage when its inputs change; a rebuilt layout drops the glyphs, and new
 * glyphs drop the quads. Caret and hit-test queries read the same layouts, so they agree with the
 * drawing. Layout y runs down from the block's top while rectangle y runs up, hence the
 * subtractions from rect.max.y. The caches are mutable, so const calls write to them.
 */
#include "engine/ui/Text.h"

#include "engine/core/RectTransform.h"

#include <cmath>

namespace engine {
namespace {

// Relies on TextAlignment being declared row by row, three to a row: Center is 4, so column 1 and
// row 1; BottomLeft is 6, so column 0 and row 2.
int Column(TextAlignment a) { return static_cast<int>(a) % 3; }
int Row(TextAlignment a) { return static_cast<int>(a) / 3; }

}  // namespace

void Text::SetText(std::string value) {
    // Setting the same text again keeps the caches. A real change bumps the version, which both
    // layout caches compare with their own copy.
    if (value == text) return;
    text = std::move(value);
    ++version;
}

const TextLayout& Text::LayoutFor(float width) const {
    bool wrapped = wordWrap && width > 0.0f;
    // Wrapped and unwrapped layouts have separate slots, so asking for the preferred width does
    // not evict the layout used for drawing. A zero or negative width counts as unwrapped.
    Cache& c = wrapped ? cache : unwrapped;
    std::uint64_t& v = wrapped ? cacheVersion : unwrappedVersion;
    float w = wrapped ? width : 0.0f;
    // A new style field has to be added in three places: this comparison, the TextStyle below and
    // the stored key. Otherwise a change to it would leave a stale layout. wordWrap is absent
    // because it already picks the slot.
    if (!c.valid || v != version || c.font != font || c.fontSize != fontSize || c.richText != richText ||
        c.spriteTagsOnly != spriteTagsOnly || c.parseEscapes != parseEscapes || c.lineSpacing != lineSpacing || c.spriteAsset != spriteAsset ||
        std::abs(c.width - w) > 0.01f) {
        TextStyle style;
        style.font = font;
        style.fontSize = fontSize;
        style.richText = richText;
        style.spriteTagsOnly = spriteTagsOnly;
        style.parseEscapes = parseEscapes;
        style.wrapWidth = w;
        style.lineSpacing = lineSpacing;
        style.spriteAsset = spriteAsset;
        c.layout = TextLayout::Make(text, style);
        c.valid = true;
        c.font = font;
        c.fontSize = fontSize;
        c.richText = richText;
        c.spriteTagsOnly = spriteTagsOnly;
        c.parseEscapes = parseEscapes;
        c.lineSpacing = lineSpacing;
        c.spriteAsset = spriteAsset;
        c.width = w;
        v = version;
        // The layout is replaced in place and keeps its address, so Draw's pointer comparison
        // alone would miss the change. References returned earlier now see the new content.
        drawGlyphsLayout = nullptr;
    }
    return c.layout;
}

const TextLayout& Text::Layout() const { return LayoutFor(Transform().GetRect().Width()); }

// The x offset stays 0 because horizontal alignment is applied per line by LineOffset. A block
// taller than the rectangle gets a negative y: height 100 with a 120 block gives -10 in the middle
// row and -20 at the bottom.
glm::vec2 Text::BlockOffset(const Rect& rect) const {
    const TextLayout& layout = LayoutFor(rect.Width());
    float y = 0.0f;
    switch (Row(alignment)) {
        case 1: y = (rect.Height() - layout.size.y) * 0.5f; break;
        case 2: y = rect.Height() - layout.size.y; break;
        default: break;
    }
    return {0.0f, y};
}

float Text::LineOffset(const TextLine& line, const Rect& rect) const {
    switch (Column(alignment)) {
        case 1: return (rect.Width() - line.width) * 0.5f;
        case 2: return rect.Width() - line.width;
        default: return 0.0f;
    }
}

glm::vec3 Text::CaretGeometry(std::size_t index) const {
    Rect rect = Transform().GetRect();
    const TextLayout& layout = LayoutFor(rect.Width());
    glm::vec2 block = BlockOffset(rect);
    float x = 0.0f;
    const TextLine* line = layout.lines.empty() ? nullptr : &layout.lines.front();
    // An index past the end falls through to the last glyph: the caret goes after it, or to the
    // start of the next line when that glyph is a line break.
    if (index < layout.glyphs.size()) {
        const PlacedGlyph& g = layout.glyphs[index];
        line = &layout.lines[g.line];
        x = g.x;
    } else if (!layout.glyphs.empty()) {
        const PlacedGlyph& g = layout.glyphs.back();
        if (g.lineBreak && g.line + 1 < static_cast<int>(layout.lines.size())) {
            line = &layout.lines[g.line + 1];
            x = 0.0f;
        } else {
            line = &layout.lines[g.line];
            x = g.x + g.advance;
        }
    }
    float lineTop = line ? line->top : 0.0f;
    // With no lines at all the caret still needs a height, so it is estimated from the font size:
    // 36 gives 43.2.
    float lineHeight = line ? line->height : fontSize * 1.2f;
    float left = rect.min.x + x + (line ? LineOffset(*line, rect) : 0.0f);
    float top = rect.max.y - block.y - lineTop;
    return {left, top, lineHeight};
}

std::size_t Text::IndexAt(glm::vec2 local) const {
    Rect rect = Transform().GetRect();
    const TextLayout& layout = LayoutFor(rect.Width());
    if (layout.glyphs.empty() || layout.lines.empty()) return 0;
    glm::vec2 block = BlockOffset(rect);
    float fromTop = rect.max.y - block.y - local.y;
    // Stops at the last line, so a point below the text picks that line and a point above it picks
    // the first.
    std::size_t li = 0;
    while (li + 1 < layout.lines.size() && fromTop > layout.lines[li].top + layout.lines[li].height) ++li;
    const TextLine& line = layout.lines[li];
    float x = local.x - rect.min.x - LineOffset(line, rect);
    for (std::size_t k = line.first; k < line.first + line.count; ++k) {
        const PlacedGlyph& g = layout.glyphs[k];
        // Stops before the break, so a click to the right of a line's end does not land on the
        // next line.
        if (g.lineBreak) return k;
        // The glyph's middle decides: with x 10 and advance 8, a point at 13 gives k and a point
        // at 14 moves on to the next glyph.
        if (x < g.x + g.advance * 0.5f) return k;
    }
    return line.first + line.count;
}

float Text::PreferredSize(int axis) const {
    if (axis == 0) return LayoutFor(0.0f).size.x;
    return LayoutFor(Transform().GetRect().Width()).size.y;
}

void Text::Draw(const DrawContext& context, const Rect& rect) const {
    Color base = DrawColor();
    if (base.a <= 0.0f || text.empty()) return;
    const TextLayout& layout = LayoutFor(rect.Width());
    float ppu = std::max(0.05f, context.PixelsPerUnit());
    // Toggling wordWrap switches between the two slots and so changes the layout's address, which
    // is caught here too.
    if (drawGlyphsLayout != &layout || std::abs(drawGlyphsScale - ppu) > 0.001f ||
        drawGlyphs.size() != layout.glyphs.size()) {
        drawGlyphs.assign(layout.glyphs.size(), nullptr);
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PlacedGlyph& g = layout.glyphs[i];
            // These entries stay null, which keeps drawGlyphs index for index with layout.glyphs.
            if (g.sprite || g.lineBreak) continue;
            // Glyphs are fetched at their on-screen size: 36 units at 1.5 pixels per unit gives
            // 54. The floor of 1 keeps tiny text from asking for size 0.
            int pixels = std::max(1, static_cast<int>(std::lround(g.size * ppu)));
            // Bold swaps the face for the regular font alone; text in another font keeps its own
            // face.
            drawGlyphs[i] = Fonts::GetGlyph(g.bold && (font == Fonts::REGULAR) ? Fonts::BOLD : std::string_view(font),
                                            pixels, g.codePoint);
        }
        drawGlyphsScale = ppu;
        drawGlyphsLayout = &layout;
        // The placed quads still refer to the previous glyph pictures, so they must be placed
        // again even if SameDraw's inputs match.
        drawn.valid = false;
    }
    if (!SameDraw(context, rect, base, ppu)) PlaceQuads(context, rect, base, ppu, layout);
    RenderTarget& target = context.Target();
    for (std::size_t i = 0; i < drawn.corners.size(); ++i) target.DrawQuad(drawn.sprites[i], drawn.corners[i]);
}

// Text, font and size are not compared here, because changing them rebuilds the layout and Draw
// has then already cleared drawn.valid. The gradient colours count only while the gradient is
// enabled.
bool Text::SameDraw(const DrawContext& context, const Rect& rect, const Color& base, float ppu) const {
    return drawn.valid && drawn.localToPixels == context.LocalToPixels() && drawn.alpha == context.Alpha() &&
           drawn.ppu == ppu &&
           drawn.rect == rect && drawn.base == base && drawn.alignment == alignment &&
           drawn.enableGradient == enableGradient && (!enableGradient || drawn.gradient == gradient);
}

void Text::PlaceQuads(const DrawContext& context, const Rect& rect, const Color& base, float ppu,
                      const TextLayout& layout) const {
    drawn.valid = true;
    drawn.ppu = ppu;
    drawn.localToPixels = context.LocalToPixels();
    drawn.alpha = context.Alpha();
    drawn.rect = rect;
    drawn.base = base;
    drawn.alignment = alignment;
    drawn.enableGradient = enableGradient;
    drawn.gradient = gradient;
    drawn.sprites.clear();
    drawn.corners.clear();
    auto add = [&](const SpriteHandle& sprite, glm::vec2 min, glm::vec2 max, const std::array<Color, 4>& colors) {
        std::array<Vertex, 4> corners;
        // A quad that QuadCorners rejects is left out of both lists, since Draw reads sprites and
        // corners with one shared index.
        if (!context.QuadCorners(min, max, colors, {0, 0}, {1, 1}, corners)) return;
        drawn.sprites.push_back(sprite);
        drawn.corners.push_back(corners);
    };
    glm::vec2 block = BlockOffset(rect);
    for (const TextLine& line : layout.lines) {
        float left = rect.min.x + LineOffset(line, rect);
        for (std::size_t k = line.first; k < line.first + line.count; ++k) {
            const PlacedGlyph& g = layout.glyphs[k];
            // A tag colour replaces the text colour but still fades with it: tag alpha 0.5 and
            // base alpha 0.5 give 0.25.
            Color c = g.color ? g.color->WithAlpha(g.color->a * base.a) : base;
            float top = rect.max.y - block.y - g.y;
            if (g.sprite) {
                glm::vec2 min{left + g.x, top - g.height};
                // Inline sprites keep their own colours and take just the alpha from the text,
                // without tint or gradient.
                Color white = Color::White().WithAlpha(base.a);
                add(g.sprite, min, {min.x + g.width, top}, {white, white, white, white});
                continue;
            }
            const Glyph* glyph = drawGlyphs[k];
            if (!glyph || !glyph->sprite) continue;
            // The glyph picture was rendered at the draw size; scale it back to canvas units.
            float k2 = 1.0f / ppu;
            float h = glyph->height * k2;
            float w = glyph->width * k2;
            // The pixel size was rounded, so the picture is stretched to the height the layout
            // reserved: 40 pixels at 2 per unit is 20 units, and a g.height of 21 gives a scale of
            // 1.05.
            float lineScale = g.height > 0.0f && h > 0.0f ? g.height / h : 1.0f;
            w *= lineScale;
            h *= lineScale;
            float pad = glyph->padding * k2 * lineScale;
            // The padding widens the quad on all four sides, so the glyph's visible shape stays
            // where the layout put it.
            glm::vec2 min{left + g.x + glyph->offsetX * k2 - pad, top - h - pad};
            glm::vec2 max{min.x + w + 2.0f * pad, top + pad};
            if (glyph->coloured) c = Color::White().WithAlpha(base.a);
            if (enableGradient && !glyph->coloured) {
                // Lower-left, upper-left, upper-right, lower-right.
                add(glyph->sprite, min, max, {c * gradient[2], c * gradient[0], c * gradient[1], c * gradient[3]});
            } else {
                add(glyph->sprite, min, max, {c, c, c, c});
            }
        }
    }
}

}  // namespace engine

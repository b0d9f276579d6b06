#pragma once

#include "engine/text/Fonts.h"
#include "engine/render/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/text/TextLayout.h"

#include <array>
#include <vector>
#include <string>

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// Draws a text in its rectangle: font, size, colour, alignment, word wrapping, rich-text tags
// (<size=N>, <sprite=N>, <color=...>, <b>) and an optional four-corner colour gradient over each
// character. Text that does not fit overflows the rectangle. Its preferred width is the unwrapped
// text's, its preferred height the height wrapped at the current width. The set layout is cached
// until the text, style or width changes. Owned by its GameObject; main thread only.
class Text : public Graphic, public ILayoutElement {
public:
    std::string font{Fonts::REGULAR};
    float fontSize = 36.0f;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool wordWrap = true;
    bool richText = true;
    // With rich text on, only <sprite=N> is read; other tags show as written.
    bool spriteTagsOnly = false;
    bool parseEscapes = true;
    float lineSpacing = 1.0f;
    std::string spriteAsset = "Emoticon";
    // Corner colours (upper-left, upper-right, lower-left, lower-right) over each character,
    // multiplied with the colour, when enabled.
    bool enableGradient = false;
    std::array<Color, 4> gradient{Color::White(), Color::White(), Color::White(), Color::White()};

    const std::string& GetText() const { return text; }
    void SetText(std::string value);

    // The layout for the current rectangle.
    const TextLayout& Layout() const;
    // The offset from the rectangle's upper-left corner to the block's, and of each line.
    glm::vec2 BlockOffset(const Rect& rect) const;
    float LineOffset(const TextLine& line, const Rect& rect) const;
    // Where character `index` (of the shown text, tags not counted) starts in the object's own
    // space: its left edge, the top and the height of its line.
    glm::vec3 CaretGeometry(std::size_t index) const;
    // The character index closest to a point in the object's own space.
    std::size_t IndexAt(glm::vec2 local) const;

    void Draw(const DrawContext& context, const Rect& rect) const override;
    float PreferredSize(int axis) const override;

private:
    const TextLayout& LayoutFor(float width) const;

    std::string text;
    struct Cache {
        bool valid = false;
        std::string font;
        float fontSize = 0;
        bool wordWrap = false;
        bool richText = false;
        bool spriteTagsOnly = false;
        bool parseEscapes = false;
        float lineSpacing = 0;
        std::string spriteAsset;
        float width = 0;
        TextLayout layout;
    };
    mutable Cache cache;
    mutable Cache unwrapped;
    // Glyphs at the pixel size last drawn at.
    mutable std::vector<const Glyph*> drawGlyphs;
    mutable float drawGlyphsScale = 0.0f;
    mutable const TextLayout* drawGlyphsLayout = nullptr;
    // The quads of the last draw, in pixels, and what they were made from: a text drawn again
    // the same (most texts, most frames) gives them again without placing every glyph anew.
    struct DrawnQuads {
        bool valid = false;
        glm::mat3 localToPixels{1.0f};
        float alpha = 0.0f;
        float ppu = 0.0f;
        Rect rect;
        Color base;
        TextAlignment alignment = TextAlignment::TopLeft;
        bool enableGradient = false;
        std::array<Color, 4> gradient;
        std::vector<SpriteHandle> sprites;
        std::vector<std::array<Vertex, 4>> corners;
    };
    mutable DrawnQuads drawn;
    // Whether `drawn` holds what a draw with this context and rectangle gives.
    bool SameDraw(const DrawContext& context, const Rect& rect, const Color& base, float ppu) const;
    // Places every glyph into `drawn` (the text's look as now).
    void PlaceQuads(const DrawContext& context, const Rect& rect, const Color& base, float ppu,
                    const TextLayout& layout) const;
    std::uint64_t version = 0;
    mutable std::uint64_t cacheVersion = ~0ull;
    mutable std::uint64_t unwrappedVersion = ~0ull;
};

}  // namespace engine

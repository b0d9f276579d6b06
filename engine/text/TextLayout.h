#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a block of text is set.
struct TextStyle {
    std::string font;
    float fontSize = 36.0f;
    bool richText = true;
    // With rich text on, reads only <sprite=N> tags and shows every other tag as it is written
    // (texts that people type may draw emoticons and nothing else).
    bool spriteTagsOnly = false;
    // Turns the two characters "\n" into a line break.
    bool parseEscapes = true;
    // Width to wrap at; 0 or less sets each line unwrapped.
    float wrapWidth = 0.0f;
    float lineSpacing = 1.0f;
    // Prefix of the sprites that <sprite=N> draws ("Emoticon" draws "Emoticon_N").
    std::string spriteAsset = "Emoticon";
};

// One character or inline sprite of a set block: its cell (x from the block's left, y down from
// its top), its pen advance, and where it came from.
struct PlacedGlyph {
    char32_t codePoint = 0;
    float size = 0.0f;
    bool bold = false;
    std::optional<Color> color;
    SpriteHandle sprite;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float advance = 0.0f;
    int line = 0;
    bool lineBreak = false;
};

struct TextLine {
    float top = 0.0f;
    float height = 0.0f;
    float width = 0.0f;
    std::size_t first = 0;
    std::size_t count = 0;
};

// A block of text set into lines: rich-text tags resolved (<size=N>, <size=N%>, <size=+N>,
// <sprite=N>, <color=#rrggbb>, <b>, and their closing tags; anything else stays literal), words
// wrapped at spaces (long words broken), and the glyphs placed. Sizes are in canvas units.
// A value; main thread only (it reads the font caches).
class TextLayout {
public:
    static TextLayout Make(std::string_view text, const TextStyle& style);

    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    // Width of the widest line and the total height.
    glm::vec2 size{0.0f, 0.0f};

    // The text without its tags (what is shown), for callers that count characters.
    static std::string StripTags(std::string_view text);
};

}  // namespace engine

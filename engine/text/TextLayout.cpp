/*
 * Text is set in four passes: a parser turns the string into a flat list of items (characters,
 * sprites, line breaks), each item is measured with the font caches, the list is cut into line
 * ranges, and each range is placed on a baseline. The ranges follow each other without gaps, so
 * every item ends up as one placed glyph and the glyph order is the item order. Measuring has to
 * come before breaking, because the breaker adds up the advances. Stripping tags runs the same
 * parser and stops after the first pass.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Fonts.h"
#include "engine/render/Sprites.h"
#include "engine/text/RichText.h"
#include "engine/text/Unicode.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// What the parser emits, before any position is known. `size`, `bold` and `color` are copied from
// the open tags at that moment, so later closing tags don't affect it. A line break keeps zero
// advance and width, because measuring skips it.
struct Item {
    char32_t cp = 0;
    float size = 0.0f;
    bool bold = false;
    std::optional<Color> color;
    SpriteHandle sprite;
    float advance = 0.0f;
    float width = 0.0f;
    bool lineBreak = false;
};

// Accepts only a string that is a number to its last character: "12" gives 12, while "12px" and an
// empty string give nothing, which makes the caller reject the tag.
std::optional<float> ParseNumber(std::string_view s) {
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// Names match in lower case only, since tag values keep their case; whatever matches no name is
// tried as a hex colour.
std::optional<Color> NamedColor(std::string_view name) {
    if (name == "white") return Color::White();
    if (name == "black") return Color::Black();
    if (name == "red") return Color::Red();
    if (name == "green") return Color::Bytes(0, 200, 0);
    if (name == "blue") return Color::Blue();
    if (name == "yellow") return Color::Bytes(255, 235, 4);
    if (name == "orange") return Color::Bytes(255, 128, 0);
    return Color::FromHex(name);
}

// `tag` with its name (everything before the first '=') in ASCII lower case.
std::string LowerName(std::string_view tag) {
    std::string out(tag);
    std::size_t end = std::min(out.find('='), out.size());
    for (std::size_t i = 0; i < end; ++i)
        if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    return out;
}

// Where the "</noparse>" that ends a literal run starting at `from` begins (any case); the end
// of the text when there is none.
std::size_t NoparseEnd(std::string_view text, std::size_t from) {
    // Each '<' is tried in turn, not just the first, so in "<</noparse>" the first '<' belongs to
    // the shown text and the second starts the closing tag. Once no '>' follows, no later '<' can
    // be closed either, and the search ends.
    for (std::size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1)) {
        std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;
        if (LowerName(text.substr(i + 1, close - i - 1)) == RichText::NOPARSE_CLOSE_NAME) return i;
    }
    return text.size();
}

// Walks the text once, keeping the open sizes and colours as stacks and bold as a depth, and
// appends to `items`. It holds the style by reference, so the style must outlive it. It is built
// by aggregate initialisation, so the order of the fields matters to its callers.
struct Parser {
    const TextStyle& style;
    std::vector<float> sizes;
    std::vector<Color> colors;
    int bold = 0;
    std::vector<Item> items;

    float Size() const { return sizes.empty() ? style.fontSize : sizes.back(); }

    // Applies the tag `raw` (between '<' and '>'); false when it is not one we know. Tag names
    // are read without regard to case ("<SPRITE=3>" is "<sprite=3>"); values keep theirs.
    bool Tag(std::string_view raw) {
        std::string lowered = LowerName(raw);
        std::string_view body = lowered;
        if (style.spriteTagsOnly && !body.starts_with("sprite")) return false;
        // A closing tag with nothing open is still consumed: it changes nothing and isn't shown.
        if (body == "/size") {
            if (!sizes.empty()) sizes.pop_back();
            return true;
        }
        if (body == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (body == "b") {
            ++bold;
            return true;
        }
        if (body == "/b") {
            // Counting lets bold nest: in "<b><b>x</b>y</b>" the y is still bold. The floor of 0
            // keeps a stray "</b>" from cancelling a later "<b>".
            bold = std::max(0, bold - 1);
            return true;
        }
        if (body.starts_with("size=")) {
            std::string_view v = body.substr(5);
            float base = Size();
            if (v.ends_with('%')) {
                auto n = ParseNumber(v.substr(0, v.size() - 1));
                if (!n) return false;
                // A percentage is of the style's size, not of the enclosing tag's: at font size
                // 36, "<size=50%>" gives 18 even inside "<size=60>".
                sizes.push_back(style.fontSize * *n / 100.0f);
            } else if (!v.empty() && (v[0] == '+' || v[0] == '-')) {
                // The sign is cut off first, because from_chars doesn't accept a leading '+'. The
                // step is relative to the size in force, so at 36 two nested "<size=+4>" give 40
                // and then 44.
                auto n = ParseNumber(v.substr(1));
                if (!n) return false;
                sizes.push_back(std::max(1.0f, base + (v[0] == '+' ? *n : -*n)));
            } else {
                auto n = ParseNumber(v);
                if (!n) return false;
                sizes.push_back(std::max(1.0f, *n));
            }
            return true;
        }
        if (body.starts_with("color=")) {
            std::string_view v = body.substr(6);
            // The length check keeps a lone quote from being taken as both the opening and the
            // closing one.
            if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
            auto c = NamedColor(v);
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        std::string_view index;
        if (body.starts_with("sprite=")) index = body.substr(7);
        else if (body.starts_with("sprite index=")) index = body.substr(13);
        else return false;
        // The index is parsed and written out again, so "<sprite=07>" asks for "Emoticon_7" with
        // the default prefix. Trailing characters or a negative number leave the tag as plain
        // text.
        int n = 0;
        auto [ptr, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
        if (ec != std::errc() || ptr != index.data() + index.size() || n < 0) return false;
        Item item;
        item.sprite = Sprites::Get(style.spriteAsset + "_" + std::to_string(n));
        item.size = Size();
        item.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        items.push_back(item);
        return true;
    }

    void Char(char32_t cp) {
        Item item;
        item.cp = cp;
        item.size = Size();
        item.bold = bold > 0;
        item.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        item.lineBreak = cp == U'\n';
        items.push_back(item);
    }

    void Literal(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            char32_t cp = Unicode::Next(text, i);
            if (cp != U'\r') Char(cp);
        }
    }

    // A '<' that starts no known tag falls through and is emitted as a character, and scanning
    // resumes right after it. In "<<b>x" the first '<' is therefore shown and "<b>" still takes
    // effect.
    void Run(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            if (style.richText && text[i] == '<') {
                std::size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos &&
                    LowerName(text.substr(i + 1, close - i - 1)) == RichText::NOPARSE_OPEN_NAME) {
                    // Everything up to the closing tag is shown as it is: no tags, no escapes.
                    std::size_t end = NoparseEnd(text, close + 1);
                    Literal(text.substr(close + 1, end - close - 1));
                    // `end` is the text's size when the run is never closed, so the sum is clamped
                    // to it.
                    i = std::min(text.size(), end + RichText::NOPARSE_CLOSE.size());
                    continue;
                }
                if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            if (style.parseEscapes && text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                Char(U'\n');
                i += 2;
                continue;
            }
            char32_t cp = Unicode::Next(text, i);
            if (cp == U'\r') continue;
            Char(cp);
        }
    }
};

// Only the regular font has a bold face here; another font is used unchanged for bold text. The
// view may point into `style.font`, so it must not outlive the style.
std::string_view FontOf(const TextStyle& style, bool bold) {
    if (bold && (style.font.empty() || style.font == Fonts::REGULAR)) return Fonts::BOLD;
    return style.font.empty() ? Fonts::REGULAR : std::string_view(style.font);
}

// Glyphs are rendered at whole pixel sizes of at least 1. Callers scale the measures back by size
// / PixelSize(size): 12.4 is rendered at 12 and scaled by about 1.033.
int PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

}  // namespace

// Parses with the default style, so a "\n" escape comes out as one line break character. Sprites
// have no code point and are left out.
std::string TextLayout::StripTags(std::string_view text) {
    TextStyle style;
    Parser parser{style, {}, {}, 0, {}};
    parser.Run(text);
    std::string out;
    for (const auto& item : parser.items)
        if (!item.sprite) Unicode::Append(out, item.cp);
    return out;
}

TextLayout TextLayout::Make(std::string_view text, const TextStyle& style) {
    TextLayout layout;
    Parser parser{style, {}, {}, 0, {}};
    parser.Run(text);
    std::vector<Item>& items = parser.items;

    // Measure every item.
    for (auto& item : items) {
        if (item.lineBreak) continue;
        if (item.sprite) {
            FontMetrics m = Fonts::Metrics(FontOf(style, false), PixelSize(item.size));
            float h = m.ascent;
            float aspect = item.sprite->Height() > 0 ? static_cast<float>(item.sprite->Width()) / item.sprite->Height() : 1.0f;
            item.width = h * aspect;
            item.advance = item.width + m.ascent * 0.1f;
            continue;
        }
        const Glyph* g = Fonts::GetGlyph(FontOf(style, item.bold), PixelSize(item.size), item.cp);
        float k = item.size / static_cast<float>(PixelSize(item.size));
        // A character that nothing can draw still moves the pen by half its size, but has no
        // width.
        item.advance = g ? g->advance * k : item.size * 0.5f;
        item.width = g ? g->width * k : 0.0f;
    }

    // Break into lines.
    bool wrap = style.wrapWidth > 0.0f;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // [first, end)
    std::size_t lineStart = 0;
    float x = 0.0f;
    std::ptrdiff_t lastSpace = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.lineBreak) {
            ranges.emplace_back(lineStart, i + 1);
            lineStart = i + 1;
            x = 0.0f;
            lastSpace = -1;
            continue;
        }
        bool space = !item.sprite && (item.cp == U' ' || item.cp == U'\t');
        // A space never starts a new line, so spaces may hang past the wrap width. `i > lineStart`
        // puts at least one item on each line, however narrow the width, and the 0.01 absorbs
        // rounding in the summed advances.
        if (wrap && !space && i > lineStart && x + item.advance > style.wrapWidth + 0.01f) {
            // Breaks after the last space, or right before this item when the line has none. With
            // advances of 10 and a width of 50, "aaa bbb" overflows at the second b: the ranges
            // become [0,4) and [4,7), and x restarts at 10 for the b already moved down.
            std::size_t breakAt = lastSpace >= static_cast<std::ptrdiff_t>(lineStart) ? static_cast<std::size_t>(lastSpace) + 1 : i;
            ranges.emplace_back(lineStart, breakAt);
            lineStart = breakAt;
            x = 0.0f;
            for (std::size_t k = lineStart; k < i; ++k) x += items[k].advance;
            lastSpace = -1;
        }
        x += item.advance;
        if (space) lastSpace = static_cast<std::ptrdiff_t>(i);
    }
    // Text ending in a line break gets an empty last line, and so does empty text.
    // `ranges.empty()` is tested before `items.back()`, which needs a non-empty list.
    if (lineStart < items.size() || ranges.empty() || items.back().lineBreak) ranges.emplace_back(lineStart, items.size());

    // Place the lines.
    float top = 0.0f;
    layout.glyphs.reserve(items.size());
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        auto [first, end] = ranges[li];
        float ascent = 0.0f, height = 0.0f;
        auto consider = [&](float size) {
            FontMetrics m = Fonts::Metrics(FontOf(style, false), PixelSize(size));
            float k = size / static_cast<float>(PixelSize(size));
            ascent = std::max(ascent, m.ascent * k);
            height = std::max(height, m.lineSkip * k * style.lineSpacing);
        };
        // An empty line has no items to measure, so it takes its height from the style's own size.
        if (first == end) consider(style.fontSize);
        for (std::size_t k = first; k < end; ++k) consider(items[k].size);
        TextLine line;
        line.top = top;
        line.height = height;
        line.first = layout.glyphs.size();
        float pen = 0.0f, visibleWidth = 0.0f;
        for (std::size_t k = first; k < end; ++k) {
            const Item& item = items[k];
            FontMetrics m = Fonts::Metrics(FontOf(style, false), PixelSize(item.size));
            float k2 = item.size / static_cast<float>(PixelSize(item.size));
            PlacedGlyph g;
            g.codePoint = item.cp;
            g.size = item.size;
            g.bold = item.bold;
            g.color = item.color;
            g.sprite = item.sprite;
            g.x = pen;
            g.advance = item.lineBreak ? 0.0f : item.advance;
            g.width = item.width;
            g.line = static_cast<int>(li);
            g.lineBreak = item.lineBreak;
            if (item.sprite) {
                g.height = m.ascent * k2;
                g.y = top + ascent - g.height;
            } else {
                g.height = m.height * k2;
                // Glyphs of different sizes share a baseline at `top + ascent`: with scaled
                // ascents of 20 and 10 on one line, the smaller starts 10 lower.
                g.y = top + ascent - m.ascent * k2;
            }
            pen += g.advance;
            bool space = !item.sprite && (item.cp == U' ' || item.cp == U'\t');
            // Trailing spaces move the pen but don't count in the line's width; spaces between
            // words do, through the next visible item.
            if (!space && !item.lineBreak) visibleWidth = pen;
            layout.glyphs.push_back(g);
        }
        line.count = layout.glyphs.size() - line.first;
        line.width = visibleWidth;
        layout.lines.push_back(line);
        layout.size.x = std::max(layout.size.x, visibleWidth);
        top += height;
    }
    // An empty text takes no room, though it keeps one line for a caret.
    layout.size.y = items.empty() ? 0.0f : top;
    return layout;
}

}  // namespace engine

#pragma once

#include "engine/render/Sprite.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// One rendered glyph: a white picture whose alpha is the glyph's coverage (coloured pictures for
// emoji), placed as a cell of the line's height whose left edge sits `offsetX` from the pen, and
// the pen's advance. The picture has a transparent border of `padding` around the cell. Sizes
// are in the pixels the glyph was rendered at.
struct Glyph {
    static constexpr float PADDING = 1.0f;
    SpriteHandle sprite;
    float padding = 0.0f;
    float offsetX = 0.0f;
    float advance = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // Emoji come in full colour: the text's colour does not tint them.
    bool coloured = false;
};

// Line measures of a font at a pixel size.
struct FontMetrics {
    float ascent = 0.0f;
    float descent = 0.0f;
    float height = 0.0f;
    float lineSkip = 0.0f;
};

// The fonts the program ships (taken from Debian packages at build time: "DejaVuSans",
// "DejaVuSans-Bold", and "NotoColorEmoji" for emoji) with caches of opened faces and rendered
// glyphs. A code point the font lacks, and every emoji, comes from the emoji font scaled to the
// line. An unknown font name falls back to the regular font with one warning. Main thread only.
class Fonts {
public:
    static constexpr std::string_view REGULAR = "DejaVuSans";
    static constexpr std::string_view BOLD = "DejaVuSans-Bold";
    static constexpr std::string_view EMOJI = "NotoColorEmoji";

    // The folder the font files are read from: "assets/fonts" beside the program when it exists,
    // else the build tree's copy (or the folder set last).
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& folder);

    // The glyph of `codePoint` in `font` at `pixelSize` (cached); null when nothing can draw it.
    static const Glyph* GetGlyph(std::string_view font, int pixelSize, char32_t codePoint);
    static FontMetrics Metrics(std::string_view font, int pixelSize);
    // Whether the font files can be opened.
    static bool Available();
    // Number of glyphs held in the cache.
    static std::size_t CachedGlyphs();
    // Closes every face and drops every glyph.
    static void Shutdown();
};

}  // namespace engine

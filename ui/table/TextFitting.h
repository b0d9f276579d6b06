#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}  // namespace engine

namespace Tessary::UI {

// Puts a text into a box that keeps its size, such as a seat's speech bubble: the font shrinks
// step by step down to a smallest size and, when the text still takes more lines than the box
// holds, it is cut after the last piece that fits and ends in an ellipsis. Inline emoticon tags
// are kept or cut whole. Stateless; main thread only (it sets text layouts).
class TextFitting {
public:
    static constexpr std::string_view ELLIPSIS = "\u2026";
    // How much the font shrinks per try.
    static constexpr float SIZE_STEP = 2.0f;

    // Shows `value` in `text` at `largestSize` or the largest smaller size (down to
    // `smallestSize`) at which it fits the text's box, cut as above when none does.
    static void Fit(engine::Text& text, const std::string& value, float largestSize, float smallestSize);

    // The pieces that a cut may not split: one code point each, or one whole <sprite=N> tag when
    // the text reads emoticons.
    static std::vector<std::string_view> Pieces(std::string_view value, bool emoticons);

private:
    static bool Fits(const engine::Text& text);
};

}  // namespace Tessary::UI

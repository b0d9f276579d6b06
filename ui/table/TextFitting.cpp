/*
 * Shrinks and, if need be, cuts a string until it fits a text box of fixed size. Fit lowers the
 * font in steps, then at the smallest size searches for the longest run of pieces that fits with
 * the ellipsis. Each try is set on the live text object, because Fits measures whatever string and
 * font size it holds at that moment.
 */
#include "ui/table/TextFitting.h"

#include "engine/core/RectTransform.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace Tessary::UI {
namespace {

constexpr std::string_view SPRITE_OPEN = "<sprite=";

// The length of a <sprite=N> tag at the start of `text`, 0 when there is none.
std::size_t SpriteTagAt(std::string_view text) {
    if (!text.starts_with(SPRITE_OPEN)) return 0;
    std::size_t i = SPRITE_OPEN.size();
    std::size_t digits = 0;
    while (i + digits < text.size() && text[i + digits] >= '0' && text[i + digits] <= '9') ++digits;
    if (digits == 0 || i + digits >= text.size() || text[i + digits] != '>') return 0;
    // The length covers the closing bracket: "<sprite=12>" gives 8 + 2 + 1 = 11.
    return i + digits + 1;
}

}  // namespace

std::vector<std::string_view> TextFitting::Pieces(std::string_view value, bool emoticons) {
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0; at < value.size();) {
        std::size_t length = emoticons && value[at] == '<' ? SpriteTagAt(value.substr(at)) : 0;
        if (length == 0) {
            std::size_t next = at;
            engine::Unicode::Next(value, next);
            length = next - at;
        }
        pieces.push_back(value.substr(at, length));
        at += length;
    }
    return pieces;
}

bool TextFitting::Fits(const engine::Text& text) {
    glm::vec2 box = text.Transform().GetRect().Size();
    glm::vec2 used = text.Layout().size;
    // Half a unit of slack per axis keeps a rounding difference from counting as overflow.
    return used.x <= box.x + 0.5f && used.y <= box.y + 0.5f;
}

void TextFitting::Fit(engine::Text& text, const std::string& value, float largestSize, float smallestSize) {
    text.SetText(value);
    text.fontSize = largestSize;
    while (!Fits(text) && text.fontSize - SIZE_STEP >= smallestSize) text.fontSize -= SIZE_STEP;
    if (Fits(text)) return;
    text.fontSize = smallestSize;
    // The longest beginning that fits with the ellipsis after it.
    const std::vector<std::string_view> pieces = Pieces(value, text.richText);
    auto cutAfter = [&](std::size_t count) {
        std::string cut;
        for (std::size_t i = 0; i < count; ++i) cut += pieces[i];
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        return cut + std::string(ELLIPSIS);
    };
    // Binary search between a count taken as fitting and one taken as too many: 10 pieces try 5
    // first. Zero is never tested, so a tiny box still gets the lone ellipsis.
    std::size_t fitting = 0, tooMany = pieces.size();
    while (tooMany - fitting > 1) {
        std::size_t middle = fitting + (tooMany - fitting) / 2;
        text.SetText(cutAfter(middle));
        if (Fits(text)) fitting = middle;
        else tooMany = middle;
    }
    // The last try may have been one that did not fit, so the best cut is set again.
    text.SetText(cutAfter(fitting));
}

}  // namespace Tessary::UI

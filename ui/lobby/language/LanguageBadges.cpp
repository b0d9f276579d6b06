/*
 * Registers a generator for each requested badge and fetches the sprite by its name. The picture
 * is painted from back to front: rim, white ring, medal, highlight and then the letters as line
 * strokes. Two constant tables, built on first use, supply the strokes and the colours; a code
 * missing from the colour table still gets a medal.
 */
#include "ui/lobby/language/LanguageBadges.h"

#include "engine/render/PixelCanvas.h"
#include "engine/render/Sprites.h"

#include <cctype>
#include <map>
#include <vector>

namespace Tessary::UI {
namespace {

using engine::Color;
using Stroke = std::vector<glm::vec2>;

// The capitals of the language codes as strokes in a unit box (x right, y down).
const std::map<char, std::vector<Stroke>>& Glyphs() {
    // The points of a stroke are joined in order, so a letter that needs the pen lifted has
    // several strokes. The letters are those of the five codes in the colour table; a new code may
    // need strokes here as well.
    static const std::map<char, std::vector<Stroke>> glyphs{
        {'A', {{{0, 1}, {0.5f, 0}, {1, 1}}, {{0.22f, 0.64f}, {0.78f, 0.64f}}}},
        {'E', {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0.5f}, {0.78f, 0.5f}}}},
        {'I', {{{0.5f, 0}, {0.5f, 1}}, {{0.2f, 0}, {0.8f, 0}}, {{0.2f, 1}, {0.8f, 1}}}},
        {'K', {{{0, 0}, {0, 1}}, {{1, 0}, {0, 0.6f}}, {{0.32f, 0.38f}, {1, 1}}}},
        {'N', {{{0, 1}, {0, 0}, {1, 1}, {1, 0}}}},
        {'R', {{{0, 1}, {0, 0}, {0.72f, 0}, {1, 0.16f}, {1, 0.34f}, {0.72f, 0.5f}, {0, 0.5f}}, {{0.48f, 0.5f}, {1, 1}}}},
        {'S',
         {{{1, 0.12f},
           {0.78f, 0},
           {0.22f, 0},
           {0, 0.16f},
           {0, 0.34f},
           {0.22f, 0.5f},
           {0.78f, 0.5f},
           {1, 0.66f},
           {1, 0.84f},
           {0.78f, 1},
           {0.22f, 1},
           {0, 0.88f}}}},
        {'U', {{{0, 0}, {0, 0.74f}, {0.26f, 1}, {0.74f, 1}, {1, 0.74f}, {1, 0}}}},
        {'Z', {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}},
    };
    return glyphs;
}

// Two colours per language: the medal and its rim.
std::pair<Color, Color> Colours(const std::string& code) {
    static const std::map<std::string, std::pair<Color, Color>> colours{
        {"en", {Color::Bytes(36, 82, 170), Color::Bytes(200, 40, 52)}},
        {"ru", {Color::Bytes(196, 44, 52), Color::Bytes(36, 82, 170)}},
        {"uk", {Color::Bytes(0, 96, 186), Color::Bytes(255, 206, 0)}},
        {"az", {Color::Bytes(0, 150, 110), Color::Bytes(0, 170, 220)}},
        {"si", {Color::Bytes(220, 120, 20), Color::Bytes(140, 20, 40)}},
    };
    auto found = colours.find(code);
    // An unlisted code gets a grey medal with a golden rim.
    return found != colours.end() ? found->second : std::pair{Color::Bytes(90, 96, 110), Color::Bytes(214, 175, 80)};
}

engine::SpriteHandle Draw(const std::string& code) {
    const float size = static_cast<float>(LanguageBadges::BADGE_SIZE);
    auto sprite = engine::Sprite::Blank(LanguageBadges::Name(code), LanguageBadges::BADGE_SIZE, LanguageBadges::BADGE_SIZE);
    engine::PixelCanvas c(*sprite);
    auto [medal, rim] = Colours(code);
    glm::vec2 centre{size / 2, size / 2};
    // Each smaller disc covers the middle of the one before. At size 128 the radii are 63, 55 and
    // 50, which leaves a rim 8 wide and a white ring 5 wide.
    c.FillCircle(centre, size / 2 - 1, rim);
    c.FillCircle(centre, size / 2 - 9, Color::White());
    c.FillCircle(centre, size / 2 - 14, medal);
    // A highlight high on the left, as on a medal.
    c.FillCircle(centre + glm::vec2(-size * 0.16f, -size * 0.2f), size * 0.12f, Color::White().WithAlpha(0.18f));

    const glm::vec2 letter{size * 0.24f, size * 0.34f};
    const float gap = size * 0.08f;
    // The empty case is kept apart because size() - 1 would wrap round to a huge number. At size
    // 128 two letters of 30.72 and a gap of 10.24 give 71.68, so the text starts at x 28.16.
    float width = code.size() * letter.x + (code.empty() ? 0 : (code.size() - 1) * gap);
    glm::vec2 origin{centre.x - width / 2, centre.y - letter.y / 2};
    for (std::size_t i = 0; i < code.size(); ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values.
        auto glyph = Glyphs().find(static_cast<char>(std::toupper(static_cast<unsigned char>(code[i]))));
        // A letter without strokes is skipped but keeps its place, since positions follow the
        // index.
        if (glyph == Glyphs().end()) continue;
        glm::vec2 at = origin + glm::vec2(i * (letter.x + gap), 0);
        for (const Stroke& stroke : glyph->second)
            for (std::size_t k = 1; k < stroke.size(); ++k)
                c.Line(at + stroke[k - 1] * letter, at + stroke[k] * letter, size * 0.055f, Color::White());
    }
    return sprite;
}

}  // namespace

engine::SpriteHandle LanguageBadges::Badge(const std::string& code) {
    std::string name = Name(code);
    // The generator holds its own copy of the code, as it may run after the caller's string is
    // gone.
    if (!engine::Sprites::Has(name)) engine::Sprites::AddGenerator(name, [code] { return Draw(code); });
    return engine::Sprites::Get(name);
}

}  // namespace Tessary::UI

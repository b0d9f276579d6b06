/*
 * Paints small pictures onto blank sprites from circles, rectangles and lines, and registers a
 * generator for each. Later shapes cover earlier ones, so the order of the calls within a picture
 * is its layering. Coordinates are pixels of the sprite, so a new size means new numbers
 * throughout.
 */
#include "ui/lobby/settings/SettingsSprites.h"

#include "ui/lobby/LobbyDrawing.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Tessary::UI {
namespace {

using namespace LobbyDrawing;

const Color CREAM = Color::Bytes(248, 240, 214);

SpriteHandle Key() {
    auto sprite = Sprite::Blank("Settings_Key", 200, 200);
    PixelCanvas c(*sprite);
    c.FillCircle({62, 100}, 46, GOLD_DARK);
    c.FillCircle({62, 100}, 40, GOLD);
    // The key's hole is painted in dark green, not cut out. The box reaches 22 from the centre, 5
    // more than the radius of 17, so the disc fits with room for its edge.
    c.FillShape([](glm::vec2 p) { return PixelCanvas::CircleDistance(p, {62, 100}, 17); }, Color::Bytes(30, 74, 56),
                {40, 78}, {84, 122});
    c.FillRoundedRect({100, 90}, {186, 110}, 6, GOLD);
    // The two teeth start at 110, the edge of the shaft, and differ in length: 26 and 18.
    c.FillRect({150, 110}, {164, 136}, GOLD);
    c.FillRect({170, 110}, {184, 128}, GOLD);
    c.Line({106, 95}, {180, 95}, 3, Color::White().WithAlpha(0.35f));
    return sprite;
}

SpriteHandle NewPlayer() {
    auto sprite = Sprite::Blank("Settings_NewPlayer", 200, 200);
    PixelCanvas c(*sprite);
    Color body = Color::Bytes(80, 170, 240);
    c.FillCircle({86, 62}, 34, body);
    c.FillRoundedRect({34, 104}, {138, 184}, 40, body);
    c.FillCircle({154, 138}, 34, GOLD);
    // Two bars, 8 thick and 40 long, cross at the disc's centre {154, 138} and form a plus.
    c.FillRect({150, 118}, {158, 158}, INK);
    c.FillRect({134, 134}, {174, 142}, INK);
    return sprite;
}

SpriteHandle Mail() {
    auto sprite = Sprite::Blank("Settings_Mail", 200, 200);
    PixelCanvas c(*sprite);
    // The dark shape is 4 larger on each side than the cream one over it, which leaves a border.
    c.FillRoundedRect({18, 46}, {182, 156}, 12, GOLD_DARK);
    c.FillRoundedRect({22, 50}, {178, 152}, 10, CREAM);
    c.Line({26, 56}, {100, 108}, 5, GOLD_DARK);
    c.Line({174, 56}, {100, 108}, 5, GOLD_DARK);
    c.Line({26, 146}, {80, 96}, 4, GOLD_DARK.WithAlpha(0.6f));
    c.Line({174, 146}, {120, 96}, 4, GOLD_DARK.WithAlpha(0.6f));
    c.FillCircle({162, 50}, 22, Color::Bytes(80, 200, 110));
    // The two strokes share the point {159, 59} and form a tick on the green disc.
    c.Line({151, 50}, {159, 59}, 5, Color::White());
    c.Line({159, 59}, {174, 41}, 5, Color::White());
    return sprite;
}

// A cog on a round gold plate: the main menu's settings button.
SpriteHandle Gear() {
    auto sprite = Sprite::Blank("Settings_Gear", 128, 128);
    PixelCanvas c(*sprite);
    glm::vec2 centre{64, 64};
    c.FillCircle(centre, 62, GOLD_DARK);
    c.FillCircle(centre, 57, GOLD);
    c.FillCircle(centre + glm::vec2(-14, -16), 30, Color::White().WithAlpha(0.16f));
    const Color cog = INK;
    c.FillShape(
        [centre](glm::vec2 p) {
            glm::vec2 d = p - centre;
            float length = std::sqrt(d.x * d.x + d.y * d.y);
            float angle = std::atan2(d.y, d.x);
            // The cosine of eight times the angle peaks eight times in a turn, which makes eight
            // teeth. The gain of 2.2 and the clamp flatten peaks and valleys, leaving short slopes
            // between them; the rest maps -1..1 to 0..1.
            float tooth = std::clamp(std::cos(angle * 8.0f) * 2.2f, -1.0f, 1.0f) * 0.5f + 0.5f;
            // The outline lies at 30 between teeth and at 39 on a tooth, within the 42 of the box
            // passed below.
            float outer = 30.0f + 9.0f * tooth;
            // A signed distance, negative inside; max keeps what is within the outline and outside
            // the hole of radius 12. On a tooth, length 35 gives max(-4, -23) = -4, which is
            // filled, while length 5 gives max(-34, 7) = 7, which is not.
            return std::max(length - outer, 12.0f - length);
        },
        cog, centre - glm::vec2(42), centre + glm::vec2(42));
    return sprite;
}

// The name is a parameter so that one drawing serves both ring sprites.
SpriteHandle Ring(const std::string& name) {
    auto sprite = Sprite::Blank(name, 256, 256);
    PixelCanvas c(*sprite);
    c.StrokeCircle({128, 128}, 124, 30, Color::White());
    return sprite;
}

}  // namespace

void SettingsSprites::Register() {
    using engine::Sprites;
    // One name stands for all six: they are registered together, so finding the first means the
    // others are there too.
    if (Sprites::Has("Settings_Key")) return;
    Sprites::AddGenerator("Settings_Key", [] { return Key(); });
    Sprites::AddGenerator("Settings_NewPlayer", [] { return NewPlayer(); });
    Sprites::AddGenerator("Settings_Mail", [] { return Mail(); });
    Sprites::AddGenerator("Settings_Gear", [] { return Gear(); });
    Sprites::AddGenerator("Statistics_Ring", [] { return Ring("Statistics_Ring"); });
    Sprites::AddGenerator("Statistics_RingTrack", [] { return Ring("Statistics_RingTrack"); });
}

}  // namespace Tessary::UI

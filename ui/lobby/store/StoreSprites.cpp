/*
 * Paints the store's icons and frames in code and registers a generator for each under its sprite
 * name. Each painter makes a blank sprite and draws on its canvas in layers, where later shapes
 * cover earlier ones, so the order of the calls is part of the picture. The bag and support icons
 * share Plate as their ground, and the pill and the unselected tab share Sliced.
 */
#include "ui/lobby/store/StoreSprites.h"

#include "ui/lobby/LobbyDrawing.h"

#include <cmath>
#include <vector>

namespace Tessary::UI {
namespace {

using namespace LobbyDrawing;

const Color GREEN_DARK = Color::Bytes(16, 50, 38);

SpriteHandle CoinFace() {
    auto sprite = Sprite::Blank("Store_Coin", 128, 128);
    PixelCanvas c(*sprite);
    glm::vec2 centre{64, 64};
    c.FillCircle(centre, 62, GOLD_DARK);
    // The smaller disc leaves a dark rim 62 - 55 = 7 wide.
    c.FillCircle(centre, 55, GOLD);
    c.StrokeCircle(centre, 44, 3, GOLD_DARK);
    c.FillCircle(centre + glm::vec2(-16, -18), 22, Color::White().WithAlpha(0.22f));
    // A five-pointed star in the middle.
    std::vector<glm::vec2> star;
    // Ten corners 36 degrees apart alternate between radius 30 and 12.5, starting at -90 degrees.
    // Corner 0 is the upper tip at (64, 34); corner 1, at -54 degrees, is the notch near (71.4,
    // 53.9).
    for (int i = 0; i < 10; ++i) {
        float radius = i % 2 == 0 ? 30.0f : 12.5f;
        float angle = -static_cast<float>(M_PI) / 2 + static_cast<float>(i) * static_cast<float>(M_PI) / 5;
        star.push_back(centre + radius * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    c.FillPolygon(star, GOLD_DARK);
    return sprite;
}

// A round gold plate, the look of the menu's corner buttons.
void Plate(PixelCanvas& c) {
    glm::vec2 centre{64, 64};
    c.FillCircle(centre, 62, GOLD_DARK);
    c.FillCircle(centre, 57, GOLD);
    c.FillCircle(centre + glm::vec2(-14, -16), 30, Color::White().WithAlpha(0.16f));
}

SpriteHandle Bag() {
    auto sprite = Sprite::Blank("Store_Bag", 128, 128);
    PixelCanvas c(*sprite);
    Plate(c);
    // The handle reaches down to y = 62, but the body starts at y = 46 in the same ink, so only
    // the arch above it stands out.
    c.StrokeRoundedRect({48, 26}, {80, 62}, 15, 6, INK);
    c.FillRoundedRect({34, 46}, {94, 98}, 8, INK);
    c.FillCircle({52, 62}, 4, GOLD);
    c.FillCircle({76, 62}, 4, GOLD);
    return sprite;
}

SpriteHandle Support() {
    auto sprite = Sprite::Blank("Store_Support", 128, 128);
    PixelCanvas c(*sprite);
    Plate(c);
    c.FillRoundedRect({30, 32}, {98, 82}, 18, INK);
    // The speech bubble's tail. Its upper corners, at y = 78 and 80, lie inside the bubble, which
    // ends at 82, so no gap shows.
    c.FillPolygon({{44, 78}, {62, 80}, {40, 98}}, INK);
    // A question mark.
    c.StrokeCircle({64, 50}, 10, 6, GOLD_LIGHT);
    // Ink over the ring's left side leaves the right side as the hook. It has to come after the
    // ring and before the stem, whose top left part it would otherwise cover.
    c.FillRect({54, 40}, {64, 58}, INK);
    c.FillRect({61, 56}, {67, 66}, GOLD_LIGHT);
    c.FillCircle({64, 73}, 4, GOLD_LIGHT);
    return sprite;
}

SpriteHandle Close() {
    auto sprite = Sprite::Blank("Store_Close", 96, 96);
    PixelCanvas c(*sprite);
    c.FillCircle({48, 48}, 46, GOLD_DARK);
    c.FillCircle({48, 48}, 41, GOLD);
    c.Line({32, 32}, {64, 64}, 8, INK);
    c.Line({64, 32}, {32, 64}, 8, INK);
    return sprite;
}

SpriteHandle Sliced(const char* name, const Color& edge, const Color& fill) {
    // The 24 wide borders enclose the corner radius of 22, so stretching leaves the corners in
    // shape and works on the 64 - 48 = 16 in the middle.
    auto sprite = Sprite::Blank(name, 64, 64, {24, 24, 24, 24});
    PixelCanvas c(*sprite);
    c.FillRoundedRect({0, 0}, {64, 64}, 22, edge);
    // Inset by 4 with a radius 4 smaller, which keeps the edge equally wide around the corners.
    c.FillRoundedRect({4, 4}, {60, 60}, 18, fill);
    return sprite;
}

SpriteHandle TabOn() {
    auto sprite = Sprite::Blank("Store_TabOn", 64, 64, {24, 24, 24, 24});
    PixelCanvas c(*sprite);
    c.FillRoundedRect({0, 0}, {64, 64}, 20, GOLD_DARK);
    // The same rule with an inset of 3: radius 20 becomes 17.
    c.FillRoundedRectGradient({3, 3}, {61, 61}, 17, GOLD_LIGHT, GOLD);
    return sprite;
}

SpriteHandle Check() {
    auto sprite = Sprite::Blank("Store_Check", 64, 64);
    PixelCanvas c(*sprite);
    c.FillCircle({32, 32}, 30, Color::Bytes(60, 160, 80));
    c.Line({18, 33}, {28, 44}, 7, Color::White());
    // Starts where the first stroke ends, at (28, 44), so the two join into a tick.
    c.Line({28, 44}, {47, 21}, 7, Color::White());
    return sprite;
}

}  // namespace

void StoreSprites::Register() {
    using engine::Sprites;
    // The first name registered stands for the whole set, so a repeated call adds nothing.
    if (Sprites::Has("Store_Coin")) return;
    Sprites::AddGenerator("Store_Coin", [] { return CoinFace(); });
    Sprites::AddGenerator("Store_Bag", [] { return Bag(); });
    Sprites::AddGenerator("Store_Support", [] { return Support(); });
    Sprites::AddGenerator("Store_Close", [] { return Close(); });
    Sprites::AddGenerator("Store_Pill", [] { return Sliced("Store_Pill", GOLD_EDGE, Color::Bytes(8, 30, 22, 230)); });
    Sprites::AddGenerator("Store_TabOn", [] { return TabOn(); });
    Sprites::AddGenerator("Store_TabOff", [] { return Sliced("Store_TabOff", GOLD_EDGE, GREEN_DARK); });
    Sprites::AddGenerator("Store_Check", [] { return Check(); });
}

}  // namespace Tessary::UI

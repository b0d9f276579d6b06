/*
 * Draws the lobby's pictures in code instead of loading them from image files. Register hands the
 * sprite registry one generator per name; each creates a blank sprite, paints it through a
 * PixelCanvas and returns it. Card supplies the common frame and lets a callback paint the motif,
 * while MiniTile, Figure and Coin are the building blocks of the motifs. Painting order matters
 * throughout, since later shapes cover earlier ones.
 */
#include "ui/lobby/LobbySprites.h"

#include "engine/ui/DrawnSprites.h"
#include "ui/lobby/LobbyDrawing.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Tessary::UI {
namespace {

using namespace LobbyDrawing;

const Color CARD_TOP = Color::Bytes(48, 82, 150);
const Color CARD_BOTTOM = Color::Bytes(26, 46, 98);
const Color CARD_BAND_COLOR = Color::Bytes(14, 24, 58);
const Color TILE_FACE = Color::Bytes(248, 243, 228);
const Color TILE_EDGE = Color::Bytes(70, 64, 58);
const Color PIP = Color::Bytes(20, 20, 20);

// The card every game and player-count picture sits on: a rounded gradient with a gold edge and
// a dark band at the bottom, under the name.
SpriteHandle Card(const std::string& name, const std::function<void(PixelCanvas&, glm::vec2 area)>& picture) {
    auto sprite = Sprite::Blank(name, LobbySprites::CARD_WIDTH, LobbySprites::CARD_HEIGHT);
    PixelCanvas c(*sprite);
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // CARD_BAND is the band's share of the height, so `band` is the y where the dark strip begins.
    float band = h * (1.0f - LobbySprites::CARD_BAND);
    c.FillRoundedRect({0, 0}, {w, h}, 26, GOLD_EDGE);
    // The inset of 5 leaves the gold painted beneath visible as a rim.
    c.FillRoundedRectGradient({5, 5}, {w - 5, h - 5}, 22, CARD_TOP, CARD_BOTTOM);
    // The larger of two signed distances is the intersection of their shapes: inside the rounded
    // panel and below `band`. Ten pixels below the line the second term is -10. This keeps the
    // strip's bottom corners rounded.
    c.FillShape([&](glm::vec2 p) { return std::max(PixelCanvas::RoundedRectDistance(p, {5, 5}, {w - 5, h - 5}, 22), band - p.y); },
                CARD_BAND_COLOR, {5, band}, {w - 5, h - 5});
    c.Line({18, band}, {w - 18, band}, 2, GOLD_EDGE.WithAlpha(0.7f));
    // The callback gets the area above the band as its size, so a motif centred in it stays clear
    // of the name.
    picture(c, {w, band});
    return sprite;
}

// A tile with its pips, upright or lying (`horizontal`), centred at `centre`; `length` is its
// long side.
void MiniTile(PixelCanvas& c, glm::vec2 centre, float length, int first, int second, bool horizontal) {
    glm::vec2 size = horizontal ? glm::vec2(length, length / 2) : glm::vec2(length / 2, length);
    glm::vec2 min = centre - size / 2.0f, max = centre + size / 2.0f;
    float radius = length * 0.08f;
    // The edge is the same shape grown by 1.5 on each side, with the radius grown alike so that
    // the rim stays even at the corners.
    c.FillRoundedRect(min - glm::vec2(1.5f), max + glm::vec2(1.5f), radius + 1.5f, TILE_EDGE);
    c.FillRoundedRect(min, max, radius, TILE_FACE);
    float half = length / 2;
    if (horizontal) c.Line({centre.x, min.y + 4}, {centre.x, max.y - 4}, 1.5f, TILE_EDGE);
    else c.Line({min.x + 4, centre.y}, {max.x - 4, centre.y}, 1.5f, TILE_EDGE);
    float pip = length * 0.045f;
    // Gives the top left corner of a half. In a lying tile of length 84, the second half starts 42
    // to the right of the first.
    auto halfOrigin = [&](int index) {
        return horizontal ? glm::vec2(min.x + index * half, min.y) : glm::vec2(min.x, min.y + index * half);
    };
    int values[2] = {first, second};
    for (int i = 0; i < 2; ++i)
        for (glm::vec2 f : engine::DrawnSprites::PipLayout(values[i])) {
            // The layout is for an upright half; a lying tile turns it a quarter.
            glm::vec2 at = horizontal ? glm::vec2(f.y, f.x) : f;
            // Layout points are fractions of a half. With a half of 42, the point (0.25, 0.75)
            // lands at (10.5, 31.5) upright and at (31.5, 10.5) lying.
            c.FillCircle(halfOrigin(i) + at * half, pip, PIP);
        }
}

void GameType101(PixelCanvas& c, glm::vec2 area) {
    glm::vec2 m{area.x / 2, area.y / 2 + 4};
    float l = 84;
    // The outer tiles are ordered so that their fives face the double in the middle: 6-5, 5-5,
    // 5-1.
    MiniTile(c, m + glm::vec2(-l, 0), l, 6, 5, true);
    MiniTile(c, m, l, 5, 5, false);
    MiniTile(c, m + glm::vec2(l, 0), l, 5, 1, true);
}

void GameTypeTelephone(PixelCanvas& c, glm::vec2 area) {
    glm::vec2 m{area.x / 2, area.y / 2 + 2};
    float l = 70;
    MiniTile(c, m, l, 4, 4, true);
    MiniTile(c, m + glm::vec2(-l * 0.75f - l / 2, 0), l, 2, 4, true);
    MiniTile(c, m + glm::vec2(l * 0.75f + l / 2, 0), l, 4, 6, true);
    // Every arm turns its 4 to the middle tile. The upright ones are centred 0.75 x 70 = 52.5 away
    // and reach 35 back, ending at 17.5, exactly the middle tile's half height, so they touch it.
    MiniTile(c, m + glm::vec2(0, -l * 0.75f), l, 3, 4, false);
    MiniTile(c, m + glm::vec2(0, l * 0.75f), l, 4, 1, false);
}

// A player: a head and shoulders in `colour`.
void Figure(PixelCanvas& c, glm::vec2 foot, float height, const Color& colour) {
    float head = height * 0.22f;
    // The top of the head lies `height` above the foot. At 96 the head's radius is 21.12 and its
    // centre sits 74.88 up.
    glm::vec2 headCentre = foot - glm::vec2(0, height - head);
    c.FillCircle(headCentre, head, colour);
    float shoulders = height * 0.34f;
    c.FillRoundedRect({foot.x - shoulders, foot.y - height * 0.5f}, {foot.x + shoulders, foot.y + height * 0.12f}, height * 0.22f,
                      colour);
    c.FillCircle(headCentre + glm::vec2(-head * 0.35f, -head * 0.35f), head * 0.28f, Color::White().WithAlpha(0.35f));
}

void Players(PixelCanvas& c, glm::vec2 area, int players) {
    static const Color colours[4] = {Color::Bytes(230, 72, 60), Color::Bytes(80, 170, 240), Color::Bytes(240, 200, 60),
                                     Color::Bytes(110, 210, 110)};
    glm::vec2 m{area.x / 2, area.y / 2 + 6};
    // The table they sit at.
    c.FillShape([&](glm::vec2 p) {
        // Dividing by the half axes maps the ellipse to a unit circle; scaling by 26 turns the
        // result back into roughly pixels, negative inside. The box passed below leaves 2 pixels
        // around the ellipse.
        glm::vec2 d = (p - (m + glm::vec2(0, 40))) / glm::vec2(118, 26);
        return (std::sqrt(d.x * d.x + d.y * d.y) - 1.0f) * 26.0f;
    }, Color::Bytes(34, 130, 70), {m.x - 120, m.y + 12}, {m.x + 120, m.y + 68});
    float spacing = players == 2 ? 110.0f : players == 3 ? 80.0f : 62.0f;
    // Centres the row on the card. Four players at a spacing of 62 stand at -93, -31, 31 and 93
    // from the middle.
    float start = m.x - spacing * (players - 1) / 2.0f;
    for (int i = 0; i < players; ++i) {
        // Four players play two against two: the teams share a colour.
        const Color& colour = players == 4 ? colours[i < 2 ? 0 : 1] : colours[i];
        // Drawn after the table, so the bodies cover its far edge.
        Figure(c, {start + spacing * i, m.y + 30}, 96, colour);
    }
    // The line runs between the second and third figure, where the teams meet.
    if (players == 4) c.Line({m.x, m.y - 64}, {m.x, m.y + 28}, 3, GOLD_EDGE.WithAlpha(0.8f));
}

void Coin(PixelCanvas& c, glm::vec2 centre, float radius) {
    // A coin is seen at a slant, so its height is 0.36 of its width.
    glm::vec2 squash{radius, radius * 0.36f};
    auto ellipse = [&](glm::vec2 at) {
        return [at, squash](glm::vec2 p) {
            glm::vec2 d = (p - at) / squash;
            return (std::sqrt(d.x * d.x + d.y * d.y) - 1.0f) * squash.y;
        };
    };
    // The rim is a dark ellipse 5 pixels lower, joined to the face by the rectangle below. The
    // bounds reach 9 further down to take in that shift.
    c.FillShape(ellipse(centre + glm::vec2(0, 5)), GOLD_DARK, centre - squash - glm::vec2(2, 2), centre + squash + glm::vec2(2, 9));
    c.FillRect({centre.x - radius, centre.y}, {centre.x + radius, centre.y + 5}, GOLD_DARK);
    c.FillShape(ellipse(centre), GOLD, centre - squash - glm::vec2(2), centre + squash + glm::vec2(2));
    glm::vec2 inner = squash * 0.62f;
    c.FillShape(
        [&](glm::vec2 p) {
            glm::vec2 d = (p - centre) / inner;
            float outer = (std::sqrt(d.x * d.x + d.y * d.y) - 1.0f) * inner.y;
            // Taking the absolute distance to the ellipse and subtracting 1.2 leaves a ring about
            // 2.4 pixels wide instead of a filled shape.
            return std::abs(outer) - 1.2f;
        },
        GOLD_DARK.WithAlpha(0.8f), centre - squash, centre + squash);
}

SpriteHandle DrawTableIcon(int tier) {
    auto sprite = Sprite::Blank(LobbySprites::TableIcon(tier), 200, 150);
    PixelCanvas c(*sprite);
    // More stacks, and taller ones, for each dearer table; the picture always fills its height.
    int stacks = std::clamp(tier, 1, 4);
    const float radii[4] = {40.0f, 34.0f, 29.0f, 24.0f};
    float radius = radii[stacks - 1];
    float spacing = radius * 1.75f;
    // Centres the stacks on the 200 wide sprite. Four stacks of radius 24 are 42 apart and start
    // at x = 37. Since the spacing is less than two radii, neighbours overlap.
    float start = 100.0f - spacing * (stacks - 1) / 2.0f;
    for (int s = 0; s < stacks; ++s) {
        // Integer division makes the heights uneven on purpose of the formula's terms: tier 3
        // gives stacks of 6, 8 and 5 coins, tier 4 gives 7, 9, 6 and 8.
        int coins = 5 + tier / 2 + (s % 2) * 2 - s / 2;
        glm::vec2 base{start + spacing * s, 132.0f - (s % 2) * 6.0f};
        // Coins are laid from the bottom up, so each covers the back of the one beneath. At radius
        // 40 each step is 14.4 pixels.
        for (int k = 0; k < coins; ++k) Coin(c, base - glm::vec2(0, k * radius * 0.36f), radius);
    }
    return sprite;
}

SpriteHandle RoomPicture(bool isPrivate) {
    auto sprite = Sprite::Blank(isPrivate ? "Lobby_Private" : "Lobby_Public", 200, 200);
    PixelCanvas c(*sprite);
    if (isPrivate) {
        // A padlock.
        c.StrokeRoundedRect({58, 24}, {142, 120}, 42, 16, Color::Bytes(200, 205, 215));
        // The body is painted over the shackle and hides its lower end.
        c.FillRoundedRect({38, 86}, {162, 184}, 18, GOLD);
        c.FillRoundedRect({38, 86}, {162, 100}, 10, Color::Bytes(255, 225, 120));
        c.FillCircle({100, 126}, 14, INK);
        c.FillRect({95, 130}, {105, 160}, INK);
    } else {
        // An open table with four seats.
        c.FillCircle({100, 104}, 62, Color::Bytes(34, 130, 70));
        c.StrokeCircle({100, 104}, 62, 6, Color::Bytes(120, 80, 40));
        // The seats lie 84 from the table's centre at (100, 104), beyond its radius of 62.
        for (glm::vec2 seat : {glm::vec2(100, 20), glm::vec2(184, 104), glm::vec2(100, 188), glm::vec2(16, 104)})
            c.FillCircle(seat, 15, Color::Bytes(230, 230, 235));
        MiniTile(c, {100, 104}, 56, 6, 6, true);
    }
    return sprite;
}

SpriteHandle Arrow(bool right) {
    auto sprite = Sprite::Blank(right ? "Lobby_ArrowRight" : "Lobby_ArrowLeft", 96, 96);
    PixelCanvas c(*sprite);
    c.FillCircle({48, 48}, 46, Color::Bytes(255, 196, 64));
    c.FillCircle({48, 48}, 40, Color::Bytes(255, 214, 110));
    // The two heads mirror each other about x = 48: 38 becomes 58 and 66 becomes 30.
    std::vector<glm::vec2> head = right ? std::vector<glm::vec2>{{38, 24}, {66, 48}, {38, 72}}
                                        : std::vector<glm::vec2>{{58, 24}, {30, 48}, {58, 72}};
    c.FillPolygon(head, INK);
    return sprite;
}

// A sliced panel with its gold edge drawn in: one layer where a frame and a panel would be two.
SpriteHandle PanelCard() {
    // The corner arcs of radius 20 fit inside the 24 pixel slices, which leaves a plain middle of
    // 16 pixels to stretch.
    auto sprite = Sprite::Blank("Lobby_Panel", 64, 64, {24, 24, 24, 24});
    PixelCanvas c(*sprite);
    c.FillRoundedRect({0, 0}, {64, 64}, 20, GOLD_EDGE);
    c.FillRoundedRect({4, 4}, {60, 60}, 16, Color::Bytes(16, 50, 38));
    return sprite;
}

}  // namespace

void LobbySprites::Register() {
    using engine::Sprites;
    // The first name registered stands for the whole set, so a repeated call adds nothing.
    if (Sprites::Has("Lobby_GameType_101")) return;
    Sprites::AddGenerator("Lobby_GameType_101", [] { return Card("Lobby_GameType_101", GameType101); });
    Sprites::AddGenerator("Lobby_GameType_Telephone", [] { return Card("Lobby_GameType_Telephone", GameTypeTelephone); });
    // `n` is captured by value, because a generator may run after the loop has ended.
    for (int n = 2; n <= 4; ++n)
        Sprites::AddGenerator(PlayersCard(n), [n] {
            return Card(PlayersCard(n), [n](PixelCanvas& c, glm::vec2 area) { Players(c, area, n); });
        });
    for (int tier = 1; tier <= 4; ++tier) Sprites::AddGenerator(TableIcon(tier), [tier] { return DrawTableIcon(tier); });
    Sprites::AddGenerator("Lobby_Public", [] { return RoomPicture(false); });
    Sprites::AddGenerator("Lobby_Private", [] { return RoomPicture(true); });
    Sprites::AddGenerator("Lobby_ArrowLeft", [] { return Arrow(false); });
    Sprites::AddGenerator("Lobby_ArrowRight", [] { return Arrow(true); });
    Sprites::AddGenerator("Lobby_Panel", [] { return PanelCard(); });
}

}  // namespace Tessary::UI

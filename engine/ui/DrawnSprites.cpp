/*
 * Paints tiles, tables, gifts, emoticons and interface shapes in code, and can store them as PNG
 * files to be loaded instead. Catalogue pairs each name with its slicing border and drawing
 * function, and listing, drawing, loading, baking and registering all work from it. Register gives
 * Sprites one generator per name, which tries the baked file first and draws when there is none.
 * The baked folder is shared state: SetDirectory overrides the search in Directory for lookups
 * made afterwards.
 */
#include "engine/ui/DrawnSprites.h"

#include "engine/core/Log.h"
#include "engine/text/Fonts.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/PngFile.h"
#include "engine/render/Sprites.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>

namespace engine {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float PIP_RADIUS = 12.0f;
constexpr float TILE_RADIUS = 16.0f;
constexpr float TILE_BORDER = 3.0f;

// Unicode code points. The index is the number in the sprite's name, so reordering the list
// changes what a name shows and no longer matches files baked before.
const char32_t EMOTICONS[DrawnSprites::EMOTICON_COUNT] = {
    0x1F600, 0x1F601, 0x1F602, 0x1F923, 0x1F603, 0x1F604, 0x1F605, 0x1F606, 0x1F609, 0x1F60A, 0x1F60B, 0x1F60E,
    0x1F60D, 0x1F618, 0x1F642, 0x1F917, 0x1F914, 0x1F610, 0x1F644, 0x1F60F, 0x1F62D, 0x1F621, 0x1F44D, 0x1F44F};

Color Border(int set) { return set == 2 ? Color::Bytes(214, 175, 80) : Color::Bytes(70, 64, 58); }

SpriteHandle DrawTileFace(int set, int up, int down) {
    auto sprite = Sprite::Blank(DrawnSprites::TileName(set, up, down), DrawnSprites::TILE_WIDTH, DrawnSprites::TILE_HEIGHT);
    PixelCanvas c(*sprite);
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    // The whole tile is filled in the border colour and the face laid over it 3 pixels further in,
    // which leaves the rim. The face's corner radius shrinks by the same 3, to 13, so the rim
    // keeps an even width around the corners.
    c.FillRoundedRect({0, 0}, {w, h}, TILE_RADIUS, Border(set));
    Color face = DrawnSprites::TileFaceColor(set);
    Color shade = Color::Lerp(face, Color::Black(), 0.12f);
    c.FillRoundedRectGradient({TILE_BORDER, TILE_BORDER}, {w - TILE_BORDER, h - TILE_BORDER}, TILE_RADIUS - TILE_BORDER,
                              face, shade);
    c.Line({18.0f, h / 2.0f}, {w - 18.0f, h / 2.0f}, 4.0f, Border(set));
    // The pips come last, so they lie on top of the face and the dividing line.
    for (glm::vec2 p : DrawnSprites::PipCenters(up, down)) {
        c.FillCircle(p, PIP_RADIUS, DrawnSprites::TilePipColor(set));
        // A small highlight makes the pips read as hollows.
        c.FillCircle(p + glm::vec2(-3.0f, -3.0f), PIP_RADIUS * 0.3f,
                     Color::Lerp(DrawnSprites::TilePipColor(set), Color::White(), 0.35f).WithAlpha(0.6f));
    }
    return sprite;
}

SpriteHandle DrawTileBack(int set) {
    auto sprite = Sprite::Blank("TileBack_" + std::to_string(set), DrawnSprites::TILE_WIDTH, DrawnSprites::TILE_HEIGHT);
    PixelCanvas c(*sprite);
    float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    Color top = set == 2 ? Color::Bytes(40, 46, 120) : Color::Bytes(150, 30, 36);
    Color bottom = Color::Lerp(top, Color::Black(), 0.35f);
    // Same layering as the tile face: the border colour fills the tile and the inset gradient
    // leaves a rim of it.
    c.FillRoundedRect({0, 0}, {w, h}, TILE_RADIUS, Border(set));
    c.FillRoundedRectGradient({TILE_BORDER, TILE_BORDER}, {w - TILE_BORDER, h - TILE_BORDER}, TILE_RADIUS - TILE_BORDER,
                              top, bottom);
    Color mark = Color::Lerp(top, Color::White(), 0.3f);
    c.StrokeRoundedRect({14, 14}, {w - 14, h - 14}, 10.0f, 3.0f, mark);
    // A diamond in the middle.
    c.FillPolygon({{w / 2, h / 2 - 40}, {w / 2 + 28, h / 2}, {w / 2, h / 2 + 40}, {w / 2 - 28, h / 2}}, mark);
    return sprite;
}

SpriteHandle DrawTable(int skin) {
    auto sprite = Sprite::Blank("Table_" + std::to_string(skin), 480, 270);
    PixelCanvas c(*sprite);
    Color inner, outer;
    switch (skin) {
        case 2: inner = Color::Bytes(40, 96, 170); outer = Color::Bytes(12, 34, 78); break;
        case 3: inner = Color::Bytes(166, 112, 62); outer = Color::Bytes(84, 50, 24); break;
        default: inner = Color::Bytes(38, 140, 72); outer = Color::Bytes(10, 62, 30); break;
    }
    glm::vec2 center{240.0f, 135.0f};
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Distance from the centre on an ellipse wider than it is high. The middle of a side
            // edge lies at about 0.92, while a corner reaches about 1.22 and is cut to 1, the full
            // outer colour.
            glm::vec2 d = (glm::vec2(x, y) - center) / glm::vec2(260.0f, 170.0f);
            float t = std::min(1.0f, std::sqrt(d.x * d.x + d.y * d.y));
            // Squaring keeps the middle bright for longer: halfway out, at 0.5, only a quarter of
            // the outer colour is mixed in.
            Color col = Color::Lerp(inner, outer, t * t);
            if (skin == 3) {
                // Wood grain: gentle bands along the planks.
                float grain = 0.5f + 0.5f * std::sin(y * 0.35f + std::sin(x * 0.02f) * 3.0f);
                // Grain runs from 0 to 1, so the darkest band is mixed an eighth of the way to
                // black (half of 0.25).
                col = Color::Lerp(col, Color::Lerp(col, Color::Black(), 0.25f), grain * 0.5f);
                // A dark seam every 54 rows divides the 270 rows into five planks.
                if (y % 54 == 0) col = Color::Lerp(col, Color::Black(), 0.5f);
            } else if ((x + y) % 4 == 0) {
                // Darkens one pixel in four along diagonals by 4 percent, which gives the other
                // skins a faint weave.
                col = Color::Lerp(col, Color::Black(), 0.04f);
            }
            c.Set(x, y, col);
        }
    return sprite;
}

// Corners of a star, alternating between the outer and the inner radius. Five points give ten
// corners 36 degrees apart.
std::vector<glm::vec2> Star(glm::vec2 center, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // y grows downwards, so starting at minus a quarter turn puts the first tip at the top.
        float a = -PI / 2.0f + i * PI / points;
        out.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * r);
    }
    return out;
}

// Coordinates are pixels in a 128 by 128 square, and later shapes cover earlier ones. Numbers
// outside 1 to 7 get the gift box.
SpriteHandle DrawGift(int n) {
    auto sprite = Sprite::Blank("Gift_" + std::to_string(n), 128, 128);
    PixelCanvas c(*sprite);
    glm::vec2 m{64.0f, 64.0f};
    switch (n) {
        case 1: {  // heart
            Color red = Color::Bytes(220, 30, 60);
            c.FillShape(
                [&](glm::vec2 p) {
                    float a = PixelCanvas::CircleDistance(p, {44, 50}, 26);
                    float b = PixelCanvas::CircleDistance(p, {84, 50}, 26);
                    float t = PixelCanvas::PolygonDistance(p, {{21, 60}, {107, 60}, {64, 112}});
                    // The smallest of the distances joins the two circles and the triangle into
                    // one shape, filled in a single pass without seams between the parts.
                    return std::min({a, b, t});
                },
                red, {0, 0}, {128, 128});
            c.FillCircle({46, 44}, 7, Color::White().WithAlpha(0.5f));
            break;
        }
        case 2:  // star
            c.FillPolygon(Star(m, 58, 24, 5), Color::Bytes(250, 200, 30));
            c.FillPolygon(Star(m, 36, 15, 5), Color::Bytes(255, 230, 110));
            break;
        case 3:  // diamond
            c.FillPolygon({{24, 48}, {44, 20}, {84, 20}, {104, 48}, {64, 112}}, Color::Bytes(60, 190, 240));
            c.FillPolygon({{44, 20}, {84, 20}, {64, 48}}, Color::Bytes(170, 235, 255));
            c.Line({24, 48}, {104, 48}, 3, Color::Bytes(30, 120, 190));
            break;
        case 4:  // crown
            c.FillPolygon({{16, 100}, {16, 40}, {42, 70}, {64, 28}, {86, 70}, {112, 40}, {112, 100}}, Color::Bytes(240, 180, 20));
            c.FillRect({16, 96}, {112, 110}, Color::Bytes(200, 140, 10));
            c.FillCircle({64, 80}, 8, Color::Bytes(220, 30, 60));
            break;
        case 5:  // flower
            // Six petals 60 degrees apart. Their inner edges stay 8 pixels from the middle, and
            // the centre disc of radius 18, drawn afterwards, covers that gap.
            for (int i = 0; i < 6; ++i) {
                float a = i * PI / 3.0f;
                c.FillCircle(m + glm::vec2(std::cos(a), std::sin(a)) * 30.0f, 22, Color::Bytes(240, 110, 170));
            }
            c.FillCircle(m, 18, Color::Bytes(255, 210, 60));
            break;
        case 6:  // cup
            c.FillRoundedRect({26, 44}, {92, 108}, 12, Color::Bytes(240, 240, 240));
            // The handle is a whole ring. Its left part merges with the cup because the colours
            // match, and the drink is painted afterwards so that the ring does not cut into it.
            c.StrokeCircle({96, 70}, 16, 7, Color::Bytes(240, 240, 240));
            c.FillRect({32, 48}, {86, 60}, Color::Bytes(110, 62, 30));
            c.Line({48, 36}, {52, 16}, 4, Color::Bytes(200, 200, 200, 160));
            c.Line({66, 36}, {70, 16}, 4, Color::Bytes(200, 200, 200, 160));
            break;
        case 7:  // clover
            // The leaves sit 21.6 pixels from their common middle with a radius of 22, so they
            // meet there without a hole. The shift of 8 upwards leaves room for the stem.
            for (glm::vec2 d : {glm::vec2(0, -24), glm::vec2(24, 0), glm::vec2(0, 24), glm::vec2(-24, 0)})
                c.FillCircle(m + d * 0.9f + glm::vec2(0, -8), 22, Color::Bytes(40, 170, 70));
            c.Line({64, 64}, {76, 118}, 7, Color::Bytes(30, 130, 50));
            break;
        default: {  // gift box
            // Painted in layers: the box, the wider lid over its top, the ribbon down both, then
            // two rings as the bow.
            c.FillRoundedRect({18, 48}, {110, 114}, 8, Color::Bytes(150, 60, 200));
            c.FillRect({14, 36}, {114, 56}, Color::Bytes(180, 90, 230));
            c.FillRect({56, 36}, {72, 114}, Color::Bytes(255, 210, 60));
            c.StrokeCircle({50, 26}, 12, 5, Color::Bytes(255, 210, 60));
            c.StrokeCircle({78, 26}, 12, 5, Color::Bytes(255, 210, 60));
            break;
        }
    }
    return sprite;
}

SpriteHandle DrawSliced(const std::string& name, bool gradient, bool outline) {
    // The 20 pixel border encloses the rounded corners, whose radius is 16 or 18, so stretching
    // the middle of the sprite does not distort them. Catalogue must list the same border, because
    // a baked file takes it from there.
    auto sprite = Sprite::Blank(name, 64, 64, {20, 20, 20, 20});
    PixelCanvas c(*sprite);
    if (gradient) {
        // The translucent shadow reaches down to 64 and the body stops at 62, so a strip of shadow
        // shows along the bottom edge.
        c.FillRoundedRect({0, 2}, {64, 64}, 18, Color::Bytes(0, 0, 0, 70));
        c.FillRoundedRectGradient({0, 0}, {64, 62}, 18, Color::White(), Color::Bytes(205, 205, 205));
    } else {
        c.FillRoundedRect({0, 0}, {64, 64}, 16, Color::White());
    }
    if (outline) c.StrokeRoundedRect({0, 0}, {64, 64}, 16, 3, Color::Bytes(150, 150, 150));
    return sprite;
}

// The index must lie between 0 and EMOTICON_COUNT - 1, as it goes straight into EMOTICONS. A
// coloured glyph's own sprite is handed out rather than a copy.
SpriteHandle DrawEmoticon(int n) {
    const Glyph* glyph = Fonts::GetGlyph(Fonts::REGULAR, 64, EMOTICONS[n]);
    // A glyph without colour is turned down as well, so a plain outline from an ordinary font
    // gives way to the drawn face. That face is the same for every number.
    if (glyph && glyph->sprite && glyph->coloured) return glyph->sprite;
    // Without the emoji font: a plain smiling face.
    auto sprite = Sprite::Blank("Emoticon_" + std::to_string(n), 64, 64);
    PixelCanvas c(*sprite);
    c.FillCircle({32, 32}, 30, Color::Bytes(255, 205, 50));
    c.FillCircle({22, 24}, 4, Color::Black());
    c.FillCircle({42, 24}, 4, Color::Black());
    c.Line({20, 40}, {32, 46}, 3, Color::Black());
    c.Line({32, 46}, {44, 40}, 3, Color::Black());
    return sprite;
}

}  // namespace

// These names are also the keys in Catalogue and the base of the PNG file names, so a new format
// orphans baked files. Register looks for one of them literally.
std::string DrawnSprites::TileName(int set, int up, int down) {
    return "Tile_" + std::to_string(set) + "_" + std::to_string(up) + std::to_string(down);
}

Color DrawnSprites::TileFaceColor(int set) { return set == 2 ? Color::Bytes(24, 32, 72) : Color::Bytes(248, 243, 228); }

Color DrawnSprites::TilePipColor(int set) { return set == 2 ? Color::Bytes(238, 196, 80) : Color::Bytes(20, 20, 20); }

// Pip positions as fractions of one half of the tile. A blank half, 0, and values above 6 give an
// empty list.
std::vector<glm::vec2> DrawnSprites::PipLayout(int value) {
    // Columns and rows 0 to 2 land on 0.25, 0.5 and 0.75, so at(2, 0) is (0.75, 0.25), the upper
    // right.
    auto at = [](int col, int row) { return glm::vec2(0.25f + 0.25f * col, 0.25f + 0.25f * row); };
    switch (value) {
        case 1: return {at(1, 1)};
        case 2: return {at(0, 0), at(2, 2)};
        case 3: return {at(0, 0), at(1, 1), at(2, 2)};
        case 4: return {at(0, 0), at(2, 0), at(0, 2), at(2, 2)};
        case 5: return {at(0, 0), at(2, 0), at(1, 1), at(0, 2), at(2, 2)};
        case 6: return {at(0, 0), at(2, 0), at(0, 1), at(2, 1), at(0, 2), at(2, 2)};
        default: return {};
    }
}

// Scales both layouts to pixels of the whole tile, the upper half's pips first. A pip at height
// 0.25 lands at a quarter of a half in the upper part and at one and a quarter halves in the
// lower.
std::vector<glm::vec2> DrawnSprites::PipCenters(int up, int down) {
    std::vector<glm::vec2> out;
    float w = static_cast<float>(TILE_WIDTH), half = TILE_HEIGHT / 2.0f;
    for (glm::vec2 p : PipLayout(up)) out.push_back({p.x * w, p.y * half});
    for (glm::vec2 p : PipLayout(down)) out.push_back({p.x * w, half + p.y * half});
    return out;
}

namespace {

struct Drawn {
    std::string name;
    // Must equal the border the drawing gives its own sprite: LoadBaked uses this one, since it
    // reads only size and pixels from the file.
    glm::vec4 border{0.0f};
    std::function<SpriteHandle()> draw;
};

SpriteHandle DrawFrame() {
    auto sprite = Sprite::Blank("Frame", 64, 64, {16, 16, 16, 16});
    PixelCanvas(*sprite).StrokeRoundedRect({0, 0}, {64, 64}, 14, 4, Color::White());
    return sprite;
}

SpriteHandle DrawCircle() {
    auto sprite = Sprite::Blank("Circle", 64, 64);
    // Radius 31 around 32 leaves one pixel free on each side of the square.
    PixelCanvas(*sprite).FillCircle({32, 32}, 31, Color::White());
    return sprite;
}

SpriteHandle DrawCheckmark() {
    auto sprite = Sprite::Blank("Checkmark", 64, 64);
    PixelCanvas c(*sprite);
    c.Line({12, 34}, {26, 50}, 9, Color::White());
    c.Line({26, 50}, {54, 14}, 9, Color::White());
    return sprite;
}

SpriteHandle DrawDropdownArrow() {
    auto sprite = Sprite::Blank("DropdownArrow", 32, 32);
    PixelCanvas(*sprite).FillPolygon({{4, 9}, {28, 9}, {16, 24}}, Color::White());
    return sprite;
}

// Every drawn sprite, in a stable order, with its slicing border and its drawing.
const std::vector<Drawn>& Catalogue() {
    // Built on first use and unchanged afterwards, so references and the pointers from Find stay
    // valid until the program ends.
    static const std::vector<Drawn> all = [] {
        std::vector<Drawn> list;
        for (int set = 1; set <= DrawnSprites::TILE_SETS; ++set) {
            // Both orders of a pair are listed, so 3-5 and 5-3 are separate sprites and each set
            // has 49 faces. The lambdas copy the counters, which are gone by the time a drawing
            // runs.
            for (int up = 0; up <= 6; ++up)
                for (int down = 0; down <= 6; ++down)
                    list.push_back({DrawnSprites::TileName(set, up, down), {}, [=] { return DrawTileFace(set, up, down); }});
            list.push_back({"TileBack_" + std::to_string(set), {}, [=] { return DrawTileBack(set); }});
        }
        for (int skin = 1; skin <= DrawnSprites::TABLE_SKINS; ++skin)
            list.push_back({"Table_" + std::to_string(skin), {}, [=] { return DrawTable(skin); }});
        for (int gift = 1; gift <= DrawnSprites::GIFTS; ++gift)
            list.push_back({"Gift_" + std::to_string(gift), {}, [=] { return DrawGift(gift); }});
        // Emoticons count from 0 because the number indexes EMOTICONS; sets, skins and gifts count
        // from 1.
        for (int n = 0; n < DrawnSprites::EMOTICON_COUNT; ++n)
            list.push_back({"Emoticon_" + std::to_string(n), {}, [=] { return DrawEmoticon(n); }});
        const glm::vec4 sliced{20, 20, 20, 20};
        list.push_back({"Panel", sliced, [] { return DrawSliced("Panel", false, false); }});
        list.push_back({"Button", sliced, [] { return DrawSliced("Button", true, false); }});
        list.push_back({"InputBackground", sliced, [] { return DrawSliced("InputBackground", false, true); }});
        list.push_back({"Frame", {16, 16, 16, 16}, DrawFrame});
        list.push_back({"Circle", {}, DrawCircle});
        list.push_back({"Checkmark", {}, DrawCheckmark});
        list.push_back({"DropdownArrow", {}, DrawDropdownArrow});
        return list;
    }();
    return all;
}

// Compares names one after another and returns null for an unknown one, which Draw and LoadBaked
// pass on as a null sprite.
const Drawn* Find(const std::string& name) {
    for (const Drawn& d : Catalogue())
        if (d.name == name) return &d;
    return nullptr;
}

struct BakedState {
    // Unset means that Directory searches for the folder. An empty path that was set explicitly
    // counts as a choice and makes LoadBaked find nothing, so everything is drawn.
    std::optional<std::filesystem::path> folder;
};

BakedState& Baked() {
    static BakedState state;
    return state;
}

// Read once: the database names every baked sprite at start-up, each asking for the folder.
const std::filesystem::path& ProgramFolder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        // On Linux this link points to the running executable. Where it cannot be read the folder
        // stays empty, and Directory then looks for assets relative to the working directory.
        auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::filesystem::path() : program.parent_path();
    }();
    return folder;
}

}  // namespace

std::vector<std::string> DrawnSprites::Names() {
    std::vector<std::string> names;
    for (const Drawn& d : Catalogue()) names.push_back(d.name);
    return names;
}

// Runs the drawing again at each call and keeps no result here.
SpriteHandle DrawnSprites::Draw(const std::string& name) {
    const Drawn* drawn = Find(name);
    return drawn ? drawn->draw() : nullptr;
}

// The folder set by SetDirectory wins, then assets/sprites beside the program if it exists, then
// the folder compiled in. Without a compiled-in folder the path beside the program is returned
// even when it does not exist.
std::filesystem::path DrawnSprites::Directory() {
    if (Baked().folder) return *Baked().folder;
    std::error_code ec;
    auto beside = ProgramFolder() / "assets" / "sprites";
    // The error code version does not throw: a missing or unreadable folder simply counts as not
    // there.
    if (std::filesystem::is_directory(beside, ec)) return beside;
#ifdef DOMINOES_SPRITES_DIR
    return DOMINOES_SPRITES_DIR;
#else
    return beside;
#endif
}

void DrawnSprites::SetDirectory(const std::filesystem::path& folder) { Baked().folder = folder; }

// Returns null for an unknown name, an empty folder or a file without a usable size, and the
// generator in Register then draws the sprite instead.
SpriteHandle DrawnSprites::LoadBaked(const std::string& name) {
    const Drawn* drawn = Find(name);
    std::filesystem::path folder = Directory();
    if (!drawn || folder.empty()) return nullptr;
    std::filesystem::path file = folder / (name + ".png");
    // Only the size is needed now, to build the sprite; it also shows whether there is a usable
    // file.
    glm::ivec2 size = Sprites::PngSize(file);
    if (size.x <= 0 || size.y <= 0) return nullptr;
    // The pixels are read when first drawn: content records name every sprite at start-up.
    return std::make_shared<Sprite>(name, size.x, size.y, drawn->border, [file, name]() -> SDL_Surface* {
        // This runs later, so the path and the name are captured by value. If the pixels cannot be
        // read by then, the sprite is drawn instead.
        if (SDL_Surface* surface = PngFile::Read(file)) return surface;
        Log::Warning(Format("Couldn't read the sprite '{0}': {1}", file.string(), SDL_GetError()));
        SpriteHandle drawn = Draw(name);
        // The local handle is let go on return, so the caller gets a copy of the surface rather
        // than one that belongs to the drawn sprite.
        return drawn ? SDL_DuplicateSurface(drawn->Surface()) : nullptr;
    });
}

bool DrawnSprites::Bake(const std::filesystem::path& folder) {
    std::error_code ec;
    // The error is not looked at here: a folder that could not be made shows up as failed writes
    // below. One that already exists is fine.
    std::filesystem::create_directories(folder, ec);
    bool ok = true;
    for (const Drawn& d : Catalogue()) {
        // Draws afresh rather than loading, so old files are replaced. An emoticon is baked as it
        // looks now: without a coloured glyph the plain face is stored, and later loaded in
        // preference to the font.
        SpriteHandle sprite = d.draw();
        std::filesystem::path file = folder / (d.name + ".png");
        if (!sprite || !PngFile::Write(sprite->Surface(), file, PngEncoding::QuickToRead)) {
            Log::Warning(Format("Couldn't write the sprite '{0}': {1}", file.string(), SDL_GetError()));
            // One failure does not stop the rest; the result is true only if every sprite was
            // written.
            ok = false;
        }
    }
    return ok;
}

// The first tile's name stands for the whole catalogue when checking for an earlier call, so it
// has to keep matching what TileName makes of set 1, 0 and 0.
void DrawnSprites::Register() {
    // Registering twice would throw away sprites already made.
    if (Sprites::Has("Tile_1_00")) return;
    for (const Drawn& d : Catalogue())
        Sprites::AddGenerator(
            d.name,
            [name = d.name] {
                // The folder is looked up when the generator runs, not when it is registered, so
                // SetDirectory still counts for sprites not yet made.
                if (SpriteHandle baked = LoadBaked(name)) return baked;
                return Draw(name);
            },
            false);
}

}  // namespace engine

#pragma once

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

#include <glm/vec4.hpp>

#include <filesystem>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {

// The pictures the game draws itself, registered as generators in Sprites (each is made the
// first time it is asked for). A build step draws them all into PNG files (Bake); a generator
// loads its file when there is one ("assets/sprites" beside the program, else the build tree's)
// and draws only without it, so start-up runs no pixel loop. The sprites:
// - "Tile_<set>_<up><down>": the face of tile up|down (0..6 each) of tile set 1 (ivory with black
//   pips) or 2 (midnight blue with gold pips), upright: the up value in the top half. 128 x 256.
// - "TileBack_<set>": the back of a tile of each set. 128 x 256.
// - "Table_<n>" for n = 1..3: table skins (green felt, blue felt, wood). 480 x 270.
// - "Gift_<n>" for n = 1..8: gift icons. 128 x 128.
// - "Emoticon_<n>" for n = 0..EMOTICON_COUNT-1: emoticons from the emoji font.
// - "Panel", "Button", "InputBackground" (sliced backgrounds), "Circle", "Checkmark",
//   "DropdownArrow", "Frame".
// Main thread only.
class DrawnSprites {
public:
    static constexpr int TILE_WIDTH = 128;
    static constexpr int TILE_HEIGHT = 256;
    static constexpr int TILE_SETS = 2;
    static constexpr int TABLE_SKINS = 3;
    static constexpr int GIFTS = 8;
    static constexpr int EMOTICON_COUNT = 24;

    // Registers every generator (again is harmless).
    static void Register();
    // The name of every drawn sprite.
    static std::vector<std::string> Names();
    // Draws the sprite `name` (pixel by pixel); null for a name that is not drawn here.
    static SpriteHandle Draw(const std::string& name);
    // The sprite `name` from its PNG file, or null when there is none.
    static SpriteHandle LoadBaked(const std::string& name);
    // Draws every sprite into `folder` as NAME.png; false (with a warning) when one failed.
    static bool Bake(const std::filesystem::path& folder);
    // Where the PNG files are read from: "assets/sprites" beside the program when it exists,
    // else the build tree's (or the folder set last; empty: draw everything).
    static std::filesystem::path Directory();
    static void SetDirectory(const std::filesystem::path& folder);

    static std::string TileName(int set, int up, int down);
    // Pip centres of `value` within one half of a tile face, as fractions of the half's width
    // and height from its upper-left corner.
    static std::vector<glm::vec2> PipLayout(int value);
    // Pip centres of tile up|down in the pixels of its face sprite (upper-left origin).
    static std::vector<glm::vec2> PipCenters(int up, int down);
    static Color TileFaceColor(int set);
    static Color TilePipColor(int set);
};

}  // namespace engine

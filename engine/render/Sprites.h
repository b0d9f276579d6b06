#pragma once

#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The process's sprites by name. A sprite is added ready-made or as a generator that draws it on
// first use; Get hands out shared handles from the cache. With a disk cache set, what a
// generator drew is also kept as a PNG file (per build of the program), and later runs read the
// file, its pixels only when first drawn, instead of drawing again. A name nothing provides
// gives the placeholder (a magenta and black checker) and one warning line per name, never a
// crash. Main thread only.
class Sprites {
public:
    using Generator = std::function<SpriteHandle()>;

    // Adds (or replaces) the sprite under its name.
    static void Add(SpriteHandle sprite);
    // Registers a drawing step for `name`; it runs the first time the sprite is asked for (and
    // its picture goes to the disk cache unless `cached` is false: for pictures read from files).
    static void AddGenerator(const std::string& name, Generator generator, bool cached = true);
    // Keeps generated sprites in `folder` (a subfolder per build; older ones are removed); an
    // empty path keeps none (the default).
    static void SetDiskCache(const std::filesystem::path& folder);
    // The size in a PNG file's header, read without decoding the file (zero for no PNG).
    static glm::ivec2 PngSize(const std::filesystem::path& file);
    // The sprite named `name`, or the placeholder.
    static SpriteHandle Get(std::string_view name);
    // The sprite named `name`, or null (no log line).
    static SpriteHandle Find(std::string_view name);
    // Whether a sprite or a generator is known under `name`.
    static bool Has(std::string_view name);
    // Every known name, sorted.
    static std::vector<std::string> Names();
    static SpriteHandle Placeholder();
    // A small opaque white sprite, the texture of plain coloured shapes.
    static SpriteHandle White();
    // Forgets every sprite and generator (a fresh process state for tests).
    static void Clear();
};

}  // namespace engine

#pragma once

#include "engine/render/Color.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;

namespace engine {

// A picture: RGBA pixels in an SDL surface it owns, a name, and a border (left, bottom, right,
// top, in pixels) that sliced drawing keeps unstretched. One canvas unit per pixel at native
// size. Its pixels may come later: a sprite of known size made with a loader reads them the
// first time they are needed, so naming a sprite costs nothing until it is drawn. Read-only
// once made; shared by handles (SpriteHandle). Main thread only.
class Sprite {
public:
    // Gives the pixels of a sprite made with a loader (null: a blank picture).
    using Loader = std::function<SDL_Surface*()>;

    // Takes ownership of `surface` (converted to RGBA32 when it has another format).
    Sprite(std::string name, SDL_Surface* surface, glm::vec4 border = {0, 0, 0, 0});
    // A sprite of `width` x `height` pixels whose surface `load` makes when first needed;
    // `opaque` tells whether every pixel will be opaque when the maker knows (else the pixels do).
    Sprite(std::string name, int width, int height, glm::vec4 border, Loader load, std::optional<bool> opaque = std::nullopt);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // A blank (transparent) sprite of the given size, to draw into with PixelCanvas.
    static std::shared_ptr<Sprite> Blank(std::string name, int width, int height, glm::vec4 border = {0, 0, 0, 0});

    const std::string& Name() const { return name; }
    int Width() const;
    int Height() const;
    glm::vec4 Border() const { return border; }
    // Unique within the process; render targets key their textures by it.
    std::uint64_t Id() const { return id; }
    // The pixels (loaded now if they were not yet).
    SDL_Surface* Surface() const;
    // The pixel at (x, y) from the upper-left corner (transparent outside).
    Color32 PixelAt(int x, int y) const;
    // Whether every pixel is fully opaque (as its maker said, else found from the pixels on the
    // first call, once the sprite is made).
    bool Opaque() const;

private:
    void Adopt(SDL_Surface* source) const;

    std::string name;
    mutable SDL_Surface* surface = nullptr;
    mutable Loader load;
    mutable int width = 0;
    mutable int height = 0;
    glm::vec4 border;
    std::uint64_t id;
    mutable int opaque = -1;
};

// A shared handle to a sprite; null means no sprite.
using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace engine

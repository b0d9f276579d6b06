#pragma once

#include "engine/render/Color.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace engine {

// A picture: RGBA pixels in an SDL surface it owns, a name, and a border (left, bottom, right,
// top, in pixels) that sliced drawing keeps unstretched. One canvas unit per pixel at native
// size. Read-only once made; shared by handles (SpriteHandle). Main thread only.
class Sprite {
public:
    // Takes ownership of `surface` (converted to RGBA32 when it has another format).
    Sprite(std::string name, SDL_Surface* surface, glm::vec4 border = {0, 0, 0, 0});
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
    SDL_Surface* Surface() const { return surface; }
    // The pixel at (x, y) from the upper-left corner (transparent outside).
    Color32 PixelAt(int x, int y) const;
    // Whether every pixel is fully opaque (found on the first call, once the sprite is made).
    bool Opaque() const;

private:
    std::string name;
    SDL_Surface* surface;
    glm::vec4 border;
    std::uint64_t id;
    mutable int opaque = -1;
};

// A shared handle to a sprite; null means no sprite.
using SpriteHandle = std::shared_ptr<const Sprite>;

}  // namespace engine

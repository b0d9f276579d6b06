#pragma once

#include "engine/render/RenderTarget.h"

#include <glm/vec2.hpp>

#include <array>
#include <optional>
#include <span>

struct SDL_Surface;

namespace engine {

// Blends a sprite's texels onto a parallelogram of `frame` (a turned, mirrored or slanted quad),
// inside `area`: each pixel whose centre lies in the quad takes the texel its centre maps to
// (nearest), times the corners' colour, blended over what is there. `corners` are in DrawQuad's
// order (lower-left, upper-left, upper-right, lower-right) and must share one colour; `texels` and
// `frame` are 32-bit surfaces whose channels are whole bytes, the texels' with alpha (the frame
// locked by the caller when it must be). SDL's software renderer draws such a quad as textured triangles,
// taking every pixel apart through the format's masks; this walks each row's span once.
// Returns false, having drawn nothing, when the quad or the surfaces are not of that kind.
bool FillParallelogram(SDL_Surface* frame, const PixelRect& area, const SDL_Surface* texels,
                       std::span<const Vertex, 4> corners);

// Blends `texels` one to one with their upper-left corner at `at`, inside `area`, each texel's
// colour and alpha times `tint`: the sums SDL's colour- or alpha-modulated copy makes (and
// FillParallelogram too), row by row. The surfaces as for FillParallelogram; false, having drawn
// nothing, when they are not of that kind.
bool FillUpright(SDL_Surface* frame, const PixelRect& area, const SDL_Surface* texels, glm::ivec2 at, Color32 tint);

// The whole pixels FillParallelogram snaps the corners to; none when it would not draw the quad
// as a parallelogram of one colour. Two quads that snap alike, with the same texture coordinates,
// colour and texels, draw the same pixels.
std::optional<std::array<glm::ivec2, 4>> SnapParallelogram(std::span<const Vertex, 4> corners);

}  // namespace engine

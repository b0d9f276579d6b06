#pragma once

#include "engine/render/Color.h"
#include "engine/render/PixelCanvas.h"
#include "engine/render/Sprites.h"

namespace Tessary::UI::LobbyDrawing {

// What the lobby's code-drawn pictures share (the menu's cards, the settings' and the store's
// icons): the drawing names and the golds of the menu's buttons and edges, so that every picture
// keeps one look. Constants only.
using engine::Color;
using engine::PixelCanvas;
using engine::Sprite;
using engine::SpriteHandle;

inline constexpr Color GOLD = Color::Bytes(240, 196, 70);
inline constexpr Color GOLD_LIGHT = Color::Bytes(255, 224, 130);
inline constexpr Color GOLD_DARK = Color::Bytes(176, 128, 30);
// The edge of cards and plates.
inline constexpr Color GOLD_EDGE = Color::Bytes(214, 175, 80);
// The dark brown drawn on gold.
inline constexpr Color INK = Color::Bytes(60, 40, 10);

}  // namespace Tessary::UI::LobbyDrawing

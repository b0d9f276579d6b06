#pragma once

#include "engine/render/Color.h"
#include "engine/ui/Text.h"

#include <array>

namespace Tessary::UI {

// The colours of a caption's four corners (upper-left, upper-right, lower-left, lower-right), one
// look of a button's text. A value; main thread only where it is applied.
struct TextGradient {
    std::array<engine::Color, 4> corners{engine::Color::White(), engine::Color::White(), engine::Color::White(),
                                         engine::Color::White()};

    // A gradient from `top` to `bottom`.
    static TextGradient Vertical(const engine::Color& top, const engine::Color& bottom) {
        return TextGradient{{top, top, bottom, bottom}};
    }
    // Gives `text` this look.
    void ApplyTo(engine::Text& text) const {
        text.enableGradient = true;
        text.gradient = corners;
    }
    // Whether `text` shows this look.
    bool IsOn(const engine::Text& text) const { return text.enableGradient && text.gradient == corners; }
};

}  // namespace Tessary::UI

#pragma once

#include "engine/render/Color.h"
#include "engine/core/Component.h"
#include "engine/render/DrawContext.h"
#include "engine/core/Geometry.h"

namespace engine {

// A component that draws in its object's rectangle and can be the target of the pointer. The
// canvas renderer calls Draw in hierarchy order (later siblings on top); Draw only reads.
// Owned by its GameObject; main thread only.
class Graphic : public Component {
public:
    Graphic() { MarkKind<Graphic>(); }

    // The graphic's colour (multiplies its picture).
    Color color = Color::White();
    // Whether the pointer can hit this graphic.
    bool raycastTarget = true;

    // Draws the graphic inside `rect` (its object's rectangle in its own space).
    virtual void Draw(const DrawContext& context, const Rect& rect) const = 0;
    // Whether a point in the graphic's own space hits it.
    virtual bool HitTest(glm::vec2 local, const Rect& rect) const { return rect.Contains(local); }

    // The tint a selectable's state puts over the colour (white when none).
    Color stateTint = Color::White();
    // The colour to draw with: colour times the state tint.
    Color DrawColor() const { return color * stateTint; }
};

}  // namespace engine

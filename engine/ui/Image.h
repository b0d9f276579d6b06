#pragma once

#include "engine/render/Graphic.h"
#include "engine/ui/LayoutSource.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite (or a plain colour without one) over its rectangle: stretched, sliced (the
// sprite's border kept unstretched), or filled to a fraction horizontally, vertically or
// radially; optionally keeping the sprite's aspect ratio. Its preferred size is the sprite's.
// Owned by its GameObject; main thread only.
class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    SpriteHandle sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Fraction shown when filled, in [0, 1].
    float fillAmount = 1.0f;
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from the bottom, 1 from
    // the top. Radial: the start angle in quarter turns clockwise from the top (0 = top).
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Draw(const DrawContext& context, const Rect& rect) const override;
    float PreferredSize(int axis) const override;
};

}  // namespace engine

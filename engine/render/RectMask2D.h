#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the pointer hits of everything below its object to the object's
// rectangle (the box around it on screen when rotated). Scroll views clip their content with it.
// Owned by its GameObject; main thread only.
class RectMask2D : public Component {
public:
    RectMask2D() { MarkKind<RectMask2D>(); }
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"

namespace engine {

// Marks a root object as a canvas: it covers the screen (its rectangle is stretched over the
// canvas area when created) and is drawn in the order of `sortingOrder` (higher on top; equal
// orders keep the scenes' order, the active scene before the persistent one). Roots without a
// canvas draw at order 0. Owned by its GameObject; main thread only.
class Canvas : public Component {
public:
    int sortingOrder = 0;

protected:
    void OnCreated() override;
};

}  // namespace engine

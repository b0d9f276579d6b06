/*
 * Stretches its object's rectangle once, when the component is created.
 */
#include "engine/render/Canvas.h"

#include "engine/core/RectTransform.h"

namespace engine {

void Canvas::OnCreated() { Transform().Stretch(); }

}  // namespace engine

/*
 * Stretches a canvas's own transform when its OnCreated hook runs.
 */
#include "engine/Canvas.h"

#include "engine/RectTransform.h"

namespace engine {

void Canvas::OnCreated() { Transform().Stretch(); }

}  // namespace engine

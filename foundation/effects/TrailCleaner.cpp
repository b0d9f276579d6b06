/*
 * Clears the trail on enabling and skips an empty reference.
 */
#include "foundation/effects/TrailCleaner.h"

namespace Common::Effects {

void TrailCleaner::OnEnabled() {
    if (auto* trail = trailRenderer.Get()) trail->Clear();
}

}  // namespace Common::Effects

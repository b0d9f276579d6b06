#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/particles/TrailRenderer.h"

namespace Common::Effects {

// Clears a trail each time it is enabled, so a pooled effect moved and then shown draws no
// streak from its previous place. Owned by its GameObject; main thread only.
class TrailCleaner : public engine::Component {
public:
    engine::Ptr<engine::TrailRenderer> trailRenderer;

protected:
    void OnEnabled() override;
};

}  // namespace Common::Effects

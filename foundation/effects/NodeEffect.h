#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ptr.h"
#include "foundation/effects/Effect.h"

namespace Common::Effects {

// An object that appears while its composite plays. Owned by its GameObject; main thread only.
class NodeEffect : public Effect {
public:
    // The object shown, set on the template.
    engine::Ptr<engine::GameObject> effect;

    using Effect::Play;
    float Duration() const override { return 0.0f; }
    // Activates the object.
    void Play() override;
    // Deactivates the object.
    void Stop() override;
};

}  // namespace Common::Effects

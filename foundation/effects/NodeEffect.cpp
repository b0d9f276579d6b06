/*
 * Shows and hides the target through its active flag; an empty target is ignored.
 */
#include "foundation/effects/NodeEffect.h"

namespace Common::Effects {

void NodeEffect::Play() {
    if (auto* object = effect.Get()) object->SetActive(true);
}

void NodeEffect::Stop() {
    if (auto* object = effect.Get()) object->SetActive(false);
}

}  // namespace Common::Effects
